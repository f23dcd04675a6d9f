#include "ui/host/shown_frame_png.h"

#include <cstddef>
#include <cstring>

#include "ui/core/cairo_handles.h"

namespace ui {

bool writeShownFramePng(cairo_surface_t* shown, int width, int height,
                        const std::filesystem::path& file) {
  if (shown == nullptr) return false;
  const SurfaceHandle image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(image.get());
  cairo_surface_flush(shown);
  const unsigned char* from = cairo_image_surface_get_data(shown);
  unsigned char* to = cairo_image_surface_get_data(image.get());
  const int fromStride = cairo_image_surface_get_stride(shown);
  const int toStride = cairo_image_surface_get_stride(image.get());
  for (int y = 0; y < height; ++y) {
    std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toStride,
                from + static_cast<std::ptrdiff_t>(y) * fromStride,
                static_cast<std::size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(image.get());
  return cairo_surface_write_to_png(image.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace ui
