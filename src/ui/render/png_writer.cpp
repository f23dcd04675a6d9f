#include <unistd.h>

#include <cerrno>
#include <cmath>

#include "ui/core/cairo_handles.h"
#include "ui/render/renderer.h"

namespace ui {
namespace {

// The list drawn at `scale` into a new image, or null when it cannot be made.
SurfaceHandle renderImage(const DisplayList& list, double scale) {
  const double width = std::ceil(list.size.width * scale);
  const double height = std::ceil(list.size.height * scale);
  // PNG has no empty images, and cairo refuses sides beyond 32767.
  if (!(width >= 1 && height >= 1 && width <= 32767 && height <= 32767)) return nullptr;
  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                   static_cast<int>(height)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  {
    const ContextHandle cr(cairo_create(surface.get()));
    renderDisplayList(cr.get(), list, scale);
  }
  cairo_surface_flush(surface.get());
  return surface;
}

// cairo's stream writer: every byte goes to the descriptor, across short writes and signals.
cairo_status_t writeToDescriptor(void* closure, const unsigned char* data, unsigned int length) {
  const int descriptor = *static_cast<const int*>(closure);
  while (length > 0) {
    const ssize_t written = ::write(descriptor, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return CAIRO_STATUS_WRITE_ERROR;
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool writePng(const DisplayList& list, double scale, const std::filesystem::path& file) {
  const SurfaceHandle surface = renderImage(list, scale);
  return surface && cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool writePng(const DisplayList& list, double scale, int descriptor) {
  const SurfaceHandle surface = renderImage(list, scale);
  return surface && cairo_surface_write_to_png_stream(surface.get(), writeToDescriptor,
                                                      &descriptor) == CAIRO_STATUS_SUCCESS;
}

}  // namespace ui
