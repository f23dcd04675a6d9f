#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui::testing {

// What an X11 window manager reads from a window, read back through Xlib. Nothing when the window
// is not an X11 one or does not carry the property. (Kept apart from the tests: Xlib's macros,
// such as KeyPress, clash with the toolkit's names.)
struct X11Class {
  std::string name;
  std::string className;
};
std::optional<X11Class> x11WindowClass(SDL_Window* window);

// _NET_WM_ICON's first image: its side and its straight-alpha ARGB pixels, row by row.
struct X11Icon {
  unsigned long width = 0;
  unsigned long height = 0;
  std::vector<std::uint32_t> pixels;
};
std::optional<X11Icon> x11WindowIcon(SDL_Window* window);

}  // namespace ui::testing
