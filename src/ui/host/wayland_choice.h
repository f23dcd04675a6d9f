#pragma once

#include <string_view>

namespace ui {

// Whether a window opens as a Wayland window of our own rather than through SDL. It does where a
// Wayland compositor is named (WAYLAND_DISPLAY or WAYLAND_SOCKET set) and SDL_VIDEODRIVER either
// is unset or names "wayland" first; any other driver it names first (x11, offscreen, dummy) goes
// through SDL, so SDL_VIDEODRIVER=x11 still reaches XWayland. `driver` and `display` are those
// variables' values, null when unset.
bool nativeWaylandChosen(const char* driver, const char* waylandDisplay, const char* waylandSocket);
// The same for this process's environment.
bool nativeWaylandChosen();
// Whether the compositor the environment names accepts a connection.
bool waylandCompositorAnswers();

}  // namespace ui
