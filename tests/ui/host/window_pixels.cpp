/*
 * Turns cairo images into rows of 0xRRGGBB pixels and back into PNGs, maps rectangles in points to
 * whole device pixels, and compares pictures pixel by pixel inside or outside a box. Each
 * comparison walks its pixels through forPixelsIn, which clips the box to the picture, so boxes
 * that reach past an edge are counted only where they overlap it. Pictures of different sizes
 * count as changed throughout. forWindow picks the X11 or Wayland reader for a window.
 */
#include "window_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui::testing {

// A surface in an error state, or one that is not an image, gives an empty 0 by 0 picture.
WindowImage WindowImage::fromSurface(cairo_surface_t* surface) {
  WindowImage image;
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(surface) == CAIRO_FORMAT_INVALID) {
    return image;
  }
  // Cairo requires a flush before its data is read, so that drawing still pending is in memory.
  cairo_surface_flush(surface);
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows may be padded beyond width times 4 bytes, so each row starts at y times stride.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t pixel = 0;
      // Cairo's 32-bit formats store each pixel as a native-endian uint32 with alpha in the top
      // byte, so the mask keeps 0xRRGGBB.
      std::memcpy(&pixel, data + y * stride + x * 4, 4);
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                   static_cast<size_t>(x)] = pixel & 0xffffffu;
    }
  }
  return image;
}

bool WindowImage::writePng(const std::string& file) const {
  // RGB24 ignores the top byte, so the stored pixels can be copied in unchanged, one row at a time
  // because of the stride.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    std::memcpy(data + y * stride, &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)],
                static_cast<size_t>(width) * 4);
  }
  // Cairo requires this after its data was written directly, before the surface is used again.
  cairo_surface_mark_dirty(surface);
  const bool written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

// Minimum edges round down and maximum edges round up, so a fractional edge is never cut off. For
// example, x from 10.3 to 20.2 at scale 2 gives 20.6 and 40.4, so the box starts at 20 and is 21
// pixels wide.
PixelBox PixelBox::around(Rect area, double scale) {
  const int left = static_cast<int>(std::floor(area.minX() * scale));
  const int top = static_cast<int>(std::floor(area.minY() * scale));
  const int right = static_cast<int>(std::ceil(area.maxX() * scale));
  const int bottom = static_cast<int>(std::ceil(area.maxY() * scale));
  return {left, top, right - left, bottom - top};
}

// For example, {0, 0, 10, 10} united with {20, 5, 5, 5} gives {0, 0, 25, 10}.
PixelBox PixelBox::united(PixelBox other) const {
  const int left = std::min(x, other.x);
  const int top = std::min(y, other.y);
  return {left, top, std::max(x + width, other.x + other.width) - left,
          std::max(y + height, other.y + other.height) - top};
}

namespace {

// Calls `each(x, y)` for every pixel of `box` that lies in the picture.
template <class Each>
void forPixelsIn(const WindowImage& image, PixelBox box, Each each) {
  // For example, a box {-5, 0, 10, 10} on a 100 by 100 picture visits columns 0 to 4 only; a box
  // of zero or negative size visits nothing.
  const int top = std::max(box.y, 0);
  const int bottom = std::min(box.y + box.height, image.height);
  const int left = std::max(box.x, 0);
  const int right = std::min(box.x + box.width, image.width);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) each(x, y);
  }
}

bool sameSize(const WindowImage& a, const WindowImage& b) {
  return a.width == b.width && a.height == b.height;
}

}  // namespace

int changedPixels(const WindowImage& before, const WindowImage& after,
                  std::optional<PixelBox> box) {
  // For example, 390 by 844 against 780 by 1688 counts every pixel of both, far more than any real
  // change.
  if (!sameSize(before, after)) return before.width * before.height + after.width * after.height;
  int changed = 0;
  forPixelsIn(before, box.value_or(PixelBox{0, 0, before.width, before.height}),
              [&](int x, int y) { changed += before.at(x, y) != after.at(x, y) ? 1 : 0; });
  return changed;
}

int changedPixelsOutside(const WindowImage& before, const WindowImage& after, PixelBox box) {
  if (!sameSize(before, after)) return changedPixels(before, after);
  int changed = 0;
  forPixelsIn(before, {0, 0, before.width, before.height}, [&](int x, int y) {
    if (!box.contains(x, y) && before.at(x, y) != after.at(x, y)) ++changed;
  });
  return changed;
}

// Left and top start past the last pixel and right and bottom at -1, so the first difference sets
// all four; right staying at -1 means nothing differed. The reported corners are inclusive.
std::string changedBox(const WindowImage& before, const WindowImage& after) {
  if (!sameSize(before, after)) return "pictures of different sizes";
  int left = before.width;
  int top = before.height;
  int right = -1;
  int bottom = -1;
  forPixelsIn(before, {0, 0, before.width, before.height}, [&](int x, int y) {
    if (before.at(x, y) == after.at(x, y)) return;
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  });
  if (right < 0) return "nothing";
  return "pixels " + std::to_string(left) + "," + std::to_string(top) + " to " +
         std::to_string(right) + "," + std::to_string(bottom);
}

// rgb must be given without alpha, as the pixels are stored.
int pixelsOfColour(const WindowImage& image, std::uint32_t rgb, PixelBox box) {
  int count = 0;
  forPixelsIn(image, box, [&](int x, int y) { count += image.at(x, y) == rgb ? 1 : 0; });
  return count;
}

std::unique_ptr<WindowPixels> WindowPixels::forWindow(WindowHost::NativeWindow window,
                                                      std::string& whyNot) {
  // A window that has a Wayland surface goes to the Wayland reader whatever the driver; otherwise
  // the SDL driver decides. A null driver name, as when no video is running, becomes an empty name
  // and ends in whyNot.
  if (window.wayland != nullptr) return waylandWindowPixels(window, whyNot);
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "x11") return x11WindowPixels(window.sdl, whyNot);
  if (driver == "wayland") return waylandWindowPixels(window, whyNot);
  whyNot = "no read-back for the " + std::string(driver) + " video driver";
  return nullptr;
}

}  // namespace ui::testing
