#include "ui/render/svg_writer.h"

#include <cairo-svg.h>

#include "ui/core/cairo_handles.h"
#include "ui/render/renderer.h"

namespace ui {

bool writeSvg(const DisplayList& list, const std::filesystem::path& file) {
  if (!(list.size.width > 0 && list.size.height > 0)) return false;
  const SurfaceHandle surface(
      cairo_svg_surface_create(file.c_str(), list.size.width, list.size.height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  // Lengths in the document are plain numbers, so its size reads as the list's points.
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_USER);
  {
    const ContextHandle cr(cairo_create(surface.get()));
    renderDisplayList(cr.get(), list, 1);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
  }
  cairo_surface_finish(surface.get());
  return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace ui
