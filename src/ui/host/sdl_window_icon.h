#pragma once

#include <SDL.h>

#include "ui/view/view.h"

namespace ui {

// Side in pixels of the image a window icon is drawn into: large enough for a task switcher's
// tile, small enough to draw in well under a millisecond.
inline constexpr int windowIconPixels = 128;

// Draws `icon`, laid out in a square of `side` points on a clear background, as the window's
// icon. False when the image could not be made.
bool setWindowIcon(SDL_Window* window, const View& icon, double side);

}  // namespace ui
