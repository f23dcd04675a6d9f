#pragma once

#include <string>
#include <vector>

#include "ui/layout/environment.h"

namespace ui {

// What the runtime asks of the machine it runs on. The window host talks to SDL; the headless
// host records the requests so tests can read them.
class HostServices {
 public:
  virtual ~HostServices() = default;
  // Hands a web address to the system opener without waiting for it.
  virtual void openURL(const std::string& url) = 0;
  virtual void setClipboardText(const std::string& text) = 0;
  virtual std::string clipboardText() = 0;
  // A text field gained focus (with its keyboard hint) or focus left every field.
  virtual void startTextInput(KeyboardType keyboard) = 0;
  virtual void stopTextInput() = 0;
  // Something changed and a new frame is wanted; may be called from the main thread only.
  virtual void requestFrame() = 0;
};

// Services that do nothing but remember what was asked: for the headless host and tests.
class RecordingServices : public HostServices {
 public:
  void openURL(const std::string& url) override { openedURLs.push_back(url); }
  void setClipboardText(const std::string& text) override { clipboard = text; }
  std::string clipboardText() override { return clipboard; }
  void startTextInput(KeyboardType keyboard) override {
    textInputActive = true;
    lastKeyboard = keyboard;
  }
  void stopTextInput() override { textInputActive = false; }
  void requestFrame() override { ++frameRequests; }

  std::vector<std::string> openedURLs;
  std::string clipboard;
  bool textInputActive = false;
  KeyboardType lastKeyboard = KeyboardType::defaultKeyboard;
  int frameRequests = 0;
};

}  // namespace ui
