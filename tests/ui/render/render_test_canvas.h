#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "ui/core/cairo_handles.h"
#include "ui/render/renderer.h"

namespace ui::testing {

// A colour as read back from an image: straight (not premultiplied) alpha, 0...255 per channel.
struct Pixel {
  int red = 0;
  int green = 0;
  int blue = 0;
  int alpha = 0;
};

// A transparent ARGB image (pixels) to render display lists into and read pixels back from.
class RenderCanvas {
 public:
  RenderCanvas(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
        cr_(cairo_create(surface_.get())) {}

  cairo_t* context() { return cr_.get(); }
  cairo_surface_t* surface() { return surface_.get(); }
  int width() const { return cairo_image_surface_get_width(surface_.get()); }
  int height() const { return cairo_image_surface_get_height(surface_.get()); }

  void render(const DisplayList& list, double scale) {
    renderDisplayList(cr_.get(), list, scale);
    cairo_surface_flush(surface_.get());
  }

  Pixel at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t argb = 0;
    std::memcpy(&argb, data + y * stride + x * 4, sizeof argb);
    const int a = static_cast<int>(argb >> 24);
    const auto straight = [a](std::uint32_t premultiplied) {
      return a == 0 ? 0 : (static_cast<int>(premultiplied & 0xff) * 255 + a / 2) / a;
    };
    return {straight(argb >> 16), straight(argb >> 8), straight(argb), a};
  }

 private:
  SurfaceHandle surface_;
  ContextHandle cr_;
};

}  // namespace ui::testing
