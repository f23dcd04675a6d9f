#pragma once

#include <memory>
#include <optional>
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

// How many window pixels make a point, for the video driver started: on X11, whose windows are
// sized and addressed in pixels, the desktop's scale as GTK finds it (GDK_SCALE, else Xft.dpi of
// the X resources over 96), so a 2x desktop gets a window twice as large drawn at twice the
// density; 1 for every other driver (a Wayland compositor scales the window itself) and where the
// desktop sets neither. Call with video started.
int windowPixelsPerPoint();

// The scale GDK_SCALE asks for: a whole number from 1 (at most 8), else nothing.
std::optional<int> scaleFromGdkScale(std::optional<std::string_view> value);
// The scale the X resources' Xft.dpi asks for (its dots per inch over 96, rounded down, 1 to 8),
// from the resource database's text as the X server keeps it ("Xft.dpi:\t192\n..."); nothing
// when it is not there or not a positive number.
std::optional<int> scaleFromXResources(std::string_view resources);

// Whether startVisibleVideo() would succeed. Starts and stops video when nothing holds it: prefer
// startVisibleVideo() where a window follows.
bool displayAvailable();

}  // namespace ui
