#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/runtime/host_services.h"

namespace ui {

// Whether `url` may be handed to the system opener: an absolute http, https or mailto address
// without spaces or control characters. Anything else (a file path, another scheme, text that an
// opener would read as one of its own options) is refused, so a link can only ever open a page
// or a mail draft.
bool isSystemOpenable(std::string_view url);

// The runtime's requests carried out through SDL. Main thread only, except where noted.
class SdlServices final : public HostServices {
 public:
  // `frameEvent` is the SDL user event type that wakes the window host for a new frame.
  explicit SdlServices(std::uint32_t frameEvent) : frameEvent_(frameEvent) {}

  // Opens the address on a thread kept for links: SDL waits for the opener to start, which must
  // never hold up the interface, and the shared background pool may be busy for long. Refused
  // addresses are dropped (see isSystemOpenable).
  void openURL(const std::string& url) override;
  void setClipboardText(const std::string& text) override;
  std::string clipboardText() override;
  void startTextInput(KeyboardType keyboard) override;
  void stopTextInput() override;
  // Pushes one frame event; further requests before the host handles it add nothing.
  void requestFrame() override;

  // The host handled the frame event: the next request pushes a new one.
  void frameEventHandled() { framePending_ = false; }
  // The last keyboard a field asked for. A desktop keyboard cannot change, so this is a hint
  // kept for whoever shows an on-screen keyboard.
  KeyboardType keyboard() const { return keyboard_; }
  // True once after text input started, so the host can move the input method's window next to
  // the focused field after laying it out.
  bool takeTextInputPlacement();

 private:
  std::uint32_t frameEvent_;
  bool framePending_ = false;
  bool placementPending_ = false;
  KeyboardType keyboard_ = KeyboardType::defaultKeyboard;
};

}  // namespace ui
