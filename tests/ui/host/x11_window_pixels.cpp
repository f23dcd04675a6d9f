// Reading an X11 window's pixels back from the X server. (Apart from the tests: Xlib's macros
// clash with the toolkit's names.)
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "window_pixels.h"

namespace ui::testing {
namespace {

class X11WindowPixels final : public WindowPixels {
 public:
  // Windows of tests run side by side overlap: the X server is asked to keep this one's pixels
  // where another covers it (backing store), and gives those back rather than the other's.
  X11WindowPixels(Display* display, Window window) : display_(display), window_(window) {
    XSetWindowAttributes attributes{};
    attributes.backing_store = Always;
    XChangeWindowAttributes(display_, window_, CWBackingStore, &attributes);
    XSync(display_, False);
  }

  // The X server knows where the window is: nothing to find.
  bool find(const WindowImage&) override { return true; }

  std::optional<WindowImage> read() override {
    // On the window's own connection, after every frame it put: the server answers in order.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, window_, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      return std::nullopt;
    }
    XImage* shot = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) return std::nullopt;
    WindowImage image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.reserve(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    // Each channel where the visual keeps it, brought to eight bits.
    const auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
      if (mask == 0) return 0;
      int shift = 0;
      while (((mask >> shift) & 1u) == 0) ++shift;
      const unsigned long top = mask >> shift;
      return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255u / top);
    };
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const unsigned long pixel = XGetPixel(shot, x, y);
        image.pixels.push_back(channel(pixel, shot->red_mask) << 16 |
                               channel(pixel, shot->green_mask) << 8 |
                               channel(pixel, shot->blue_mask));
      }
    }
    XDestroyImage(shot);
    return image;
  }

 private:
  Display* display_;
  Window window_;
};

}  // namespace

std::unique_ptr<WindowPixels> x11WindowPixels(SDL_Window* window, std::string& whyNot) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    whyNot = "not an X11 window";
    return nullptr;
  }
  return std::make_unique<X11WindowPixels>(info.info.x11.display, info.info.x11.window);
}

}  // namespace ui::testing
