#pragma once

#include <string>

#include "ui/host/sdl_services.h"
#include "ui/host/wayland_window.h"

namespace ui {

// The runtime's requests for a native Wayland window: the clipboard and the input method go to
// the compositor, everything else as for SDL's windows. Text input is also switched in SDL's
// event state, which the window's keyboard consults before it types text. Main thread only.
class WaylandServices final : public HostServices {
 public:
  WaylandServices(SdlServices& sdl, WaylandWindow& window) : sdl_(sdl), window_(window) {}

  void openURL(const std::string& url) override { sdl_.openURL(url); }
  void setClipboardText(const std::string& text) override { window_.setClipboardText(text); }
  std::string clipboardText() override { return window_.clipboardText(); }
  void startTextInput(KeyboardType keyboard) override;
  void stopTextInput() override;
  void requestFrame() override { sdl_.requestFrame(); }

 private:
  SdlServices& sdl_;
  WaylandWindow& window_;
};

}  // namespace ui
