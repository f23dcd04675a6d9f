#pragma once

#include <SDL2/SDL.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/host/window_host.h"

namespace ui::testing {

// A picture of a window in device pixels, row by row, each 0xRRGGBB (what a window shows is
// opaque, so alpha is left out).
struct WindowImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  // An ARGB32 image (a PNG read by cairo, a frame the program drew itself).
  static WindowImage fromSurface(cairo_surface_t* surface);
  // Written as PNG, for looking at what a failing test saw.
  bool writePng(const std::string& file) const;
};

// A rectangle of device pixels: `area` in points at `scale`, widened to whole pixels.
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  static PixelBox around(Rect area, double scale);
  // The smallest box holding both.
  PixelBox united(PixelBox other) const;
  bool contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
};

// How many pixels differ between two pictures of one size: in `box` only, or everywhere.
int changedPixels(const WindowImage& before, const WindowImage& after,
                  std::optional<PixelBox> box = std::nullopt);
// How many pixels differ outside `box`.
int changedPixelsOutside(const WindowImage& before, const WindowImage& after, PixelBox box);
// The smallest box holding every pixel that differs, for saying where a picture changed ("nothing"
// when none does).
std::string changedBox(const WindowImage& before, const WindowImage& after);
// How many pixels of `box` are `rgb` (0xRRGGBB).
int pixelsOfColour(const WindowImage& image, std::uint32_t rgb, PixelBox box);

// Reads back what the display server shows of a window: on X11 the window's image from the X
// server; on Wayland the output the compositor drew (weston's screenshooter, offered to clients
// when weston runs with --debug), cut to where the window's surface is on it. Reading waits until
// the server has taken every request the window's connection sent before, so a frame the program
// drew is in the picture and one it never drew cannot be.
class WindowPixels {
 public:
  // Null, with the reason in `whyNot`, when the window's display server offers no read-back.
  static std::unique_ptr<WindowPixels> forWindow(WindowHost::NativeWindow window,
                                                 std::string& whyNot);
  virtual ~WindowPixels() = default;

  // Finds the window on the screen by what it shows, `drawn` being the frame it last drew (a
  // Wayland client is not told where its window is). False when it is nowhere to be seen.
  virtual bool find(const WindowImage& drawn) = 0;
  // What the display server shows of the window now. Nothing when reading failed.
  virtual std::optional<WindowImage> read() = 0;
  // The whole screen now, with the place where find() saw the window on it, for what surrounds
  // the window (a frame drawn around it). Nothing where the reader shows only the window.
  struct Screen {
    WindowImage image;
    PixelBox window;
  };
  virtual std::optional<Screen> readScreen() { return std::nullopt; }
};

// The readers of each display server, which forWindow() chooses between: null when `window` is
// not theirs or they cannot read it (with the reason in `whyNot`).
std::unique_ptr<WindowPixels> x11WindowPixels(SDL_Window* window, std::string& whyNot);
std::unique_ptr<WindowPixels> waylandWindowPixels(WindowHost::NativeWindow window,
                                                  std::string& whyNot);

}  // namespace ui::testing
