#include <cmath>

#include "ui/render/cairo_handles.h"
#include "ui/render/renderer.h"

namespace ui {

bool writePng(const DisplayList& list, double scale, const std::filesystem::path& file) {
  const double width = std::ceil(list.size.width * scale);
  const double height = std::ceil(list.size.height * scale);
  // PNG has no empty images, and cairo refuses sides beyond 32767.
  if (!(width >= 1 && height >= 1 && width <= 32767 && height <= 32767)) return false;
  const SurfaceHandle surface(cairo_image_surface_create(
      CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  {
    const ContextHandle cr(cairo_create(surface.get()));
    renderDisplayList(cr.get(), list, scale);
  }
  cairo_surface_flush(surface.get());
  return cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace ui
