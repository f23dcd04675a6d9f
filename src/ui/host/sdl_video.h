#pragma once

namespace ui {

// Whether SDL can open a window that a person can see. False without a display server to talk to,
// and false for SDL's "dummy" and "offscreen" drivers, which draw nowhere. Leaves SDL's video
// subsystem as it found it.
bool displayAvailable();

// Holds SDL's video subsystem (and with it the event queue) for its lifetime. SDL counts nested
// initialisations, so several holders may overlap. Sets the hints a desktop application (not a
// game) wants before the first initialisation: the screensaver stays allowed, the compositor
// stays on, a click that focuses the window also counts, and long IME compositions arrive whole.
class SdlVideo {
 public:
  // Throws std::runtime_error with SDL's reason when the subsystem cannot start.
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace ui
