/*
 * Reads back what an X11 window manager sees on an SDL window, its class hint and its _NET_WM_ICON
 * property, through Xlib. Both readers first go through x11Window for the display and window
 * handle, and give nothing when the window is not an X11 one or the property cannot be read.
 */
#include "x11_window_properties.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ui::testing {
namespace {

// Sets display and handle only on success; on false they are left as they were.
bool x11Window(SDL_Window* window, Display*& display, Window& handle) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  handle = info.info.x11.window;
  return true;
}

}  // namespace

std::optional<X11Class> x11WindowClass(SDL_Window* window) {
  Display* display = nullptr;
  Window handle = 0;
  if (!x11Window(window, display, handle)) return std::nullopt;
  XClassHint hint{};
  if (XGetClassHint(display, handle, &hint) == 0) return std::nullopt;
  // A null name or class becomes an empty string, and both are copied before being freed.
  X11Class result{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return result;
}

std::optional<X11Icon> x11WindowIcon(SDL_Window* window) {
  Display* display = nullptr;
  Window handle = 0;
  if (!x11Window(window, display, handle)) return std::nullopt;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Asks for up to 1 << 20 long units from the start, leaving the property in place.
  if (XGetWindowProperty(display, handle, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20,
                         False, AnyPropertyType, &type, &format, &count, &after,
                         &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  // Format 32 properties come back as longs, whatever their width.
  const auto* words = reinterpret_cast<const unsigned long*>(data);
  std::optional<X11Icon> icon;
  // The data starts with width and height, then their product in pixels: a 16 x 16 icon needs a
  // count of at least 258. Shorter data gives nothing, though it is still freed.
  if (count >= 2 && count >= 2 + words[0] * words[1]) {
    icon = X11Icon{words[0], words[1], {}};
    for (unsigned long i = 0; i < words[0] * words[1]; ++i) {
      // Only the low 32 bits of each long carry the pixel.
      icon->pixels.push_back(static_cast<std::uint32_t>(words[2 + i] & 0xffffffffu));
    }
  }
  XFree(data);
  return icon;
}

}  // namespace ui::testing
