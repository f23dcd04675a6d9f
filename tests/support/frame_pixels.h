#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/cairo_handles.h"
#include "ui/render/display_list.h"
#include "ui/render/frame_compositor.h"
#include "ui/render/renderer.h"

namespace testsupport {

// An ARGB image of a frame: `size` points at `scale`.
inline ui::SurfaceHandle frameImage(ui::Size size, double scale) {
  return ui::SurfaceHandle(cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(size.width * scale)),
      static_cast<int>(std::ceil(size.height * scale))));
}

// What a frame looks like drawn from nothing, with no cache of any kind carried over.
inline ui::SurfaceHandle freshRender(const ui::DisplayList& list, double scale) {
  ui::SurfaceHandle image = frameImage(list.size, scale);
  const ui::ContextHandle cr(cairo_create(image.get()));
  ui::renderDisplayList(cr.get(), list, scale);
  cairo_surface_flush(image.get());
  return image;
}

// Where two images first differ ("at 12,40: ff102030 against ff102031"), or nothing when every
// pixel is equal.
inline std::optional<std::string> firstDifference(cairo_surface_t* a, cairo_surface_t* b) {
  const int width = cairo_image_surface_get_width(a);
  const int height = cairo_image_surface_get_height(a);
  if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b)) {
    return "the images differ in size";
  }
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  for (int y = 0; y < height; ++y) {
    const unsigned char* rowA =
        cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
    const unsigned char* rowB =
        cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
    if (std::memcmp(rowA, rowB, static_cast<size_t>(width) * 4) == 0) continue;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pa = 0;
      std::uint32_t pb = 0;
      std::memcpy(&pa, rowA + x * 4, 4);
      std::memcpy(&pb, rowB + x * 4, 4);
      if (pa == pb) continue;
      char text[64];
      std::snprintf(text, sizeof text, "at %d,%d: %08x against %08x", x, y, pa, pb);
      return std::string(text);
    }
  }
  return std::nullopt;
}

// A window's frame buffer drawn by a FrameCompositor, frame after frame.
class CompositedWindow {
 public:
  CompositedWindow(ui::Size size, double scale) : image_(frameImage(size, scale)), scale_(scale) {}

  // The areas drawn, in device pixels.
  std::vector<ui::Rect> draw(const ui::DisplayList& list) {
    return compositor_.draw(image_.get(), list, scale_);
  }
  cairo_surface_t* image() { return image_.get(); }
  double drawnFraction(const std::vector<ui::Rect>& areas) const {
    double pixels = 0;
    for (const ui::Rect& area : areas) pixels += area.width() * area.height();
    return pixels / (cairo_image_surface_get_width(image_.get()) *
                     cairo_image_surface_get_height(image_.get()));
  }

 private:
  ui::SurfaceHandle image_;
  double scale_;
  ui::FrameCompositor compositor_;
};

}  // namespace testsupport
