#pragma once

#include <memory>
#include <string_view>

namespace ui {

// Holds SDL's video subsystem (and with it the event queue) for its lifetime. SDL counts nested
// initialisations, so several holders may overlap and only the first starts anything. Sets the
// hints a desktop application (not a game) wants before the first initialisation: the screensaver
// stays allowed, the compositor stays on, a click that focuses the window also counts, long IME
// compositions arrive whole, and under a Wayland session the Wayland driver is tried before X11
// (unless SDL_VIDEODRIVER says otherwise), so scaled outputs get sharp frames instead of an
// enlarged X11 window.
class SdlVideo {
 public:
  // `applicationId` (reverse DNS, the base name of the desktop entry) becomes every window's
  // class on X11 and app id on Wayland, by which launchers and task switchers find the entry's
  // name and icon; empty leaves SDL's default, the executable's name. SDL 2.26 reads it from the
  // environment only, so it is put there (SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS)
  // unless the user set those already: start video before starting other threads.
  // Throws std::runtime_error with SDL's reason when the subsystem cannot start.
  explicit SdlVideo(std::string_view applicationId = {});
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

// Starts SDL video on a display a person can see and hands back its holder, so that a window
// opened while it is held costs no second start (each start connects to the display server and
// opens its input method). Nothing, with SDL video left as it was, without a display server to
// talk to, and for SDL's "dummy" and "offscreen" drivers, which draw nowhere.
std::unique_ptr<SdlVideo> startVisibleVideo(std::string_view applicationId = {});

// Whether startVisibleVideo() would succeed. Starts and stops video when nothing holds it: prefer
// startVisibleVideo() where a window follows.
bool displayAvailable();

}  // namespace ui
