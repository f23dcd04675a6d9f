#include "ui/host/sdl_window_icon.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "ui/core/cairo_handles.h"
#include "ui/host/headless_host.h"
#include "ui/render/renderer.h"

namespace ui {
namespace {

struct SdlSurfaceRelease {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// cairo keeps colour multiplied by alpha; SDL's icon pixels are straight. Dividing it out again
// keeps the antialiased edge of the mark the colour of the mark instead of darkening it.
std::uint32_t straightAlpha(std::uint32_t premultiplied) {
  const std::uint32_t alpha = premultiplied >> 24;
  if (alpha == 0 || alpha == 255) return premultiplied;
  const auto channel = [&](int shift) {
    const std::uint32_t value = (premultiplied >> shift) & 0xff;
    return std::min<std::uint32_t>(255, (value * 255 + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

bool setWindowIcon(SDL_Window* window, const View& icon, double side) {
  if (!(side > 0)) return false;
  HeadlessHost host(icon, {side, side});
  DisplayList list = host.displayList();
  list.background = Color::clear();

  const SurfaceHandle image(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, windowIconPixels, windowIconPixels));
  if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return false;
  {
    const ContextHandle cr(cairo_create(image.get()));
    renderDisplayList(cr.get(), list, windowIconPixels / side);
  }
  cairo_surface_flush(image.get());

  const std::unique_ptr<SDL_Surface, SdlSurfaceRelease> surface(SDL_CreateRGBSurfaceWithFormat(
      0, windowIconPixels, windowIconPixels, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return false;
  const unsigned char* from = cairo_image_surface_get_data(image.get());
  const int fromStride = cairo_image_surface_get_stride(image.get());
  auto* to = static_cast<unsigned char*>(surface->pixels);
  for (int y = 0; y < windowIconPixels; ++y) {
    for (int x = 0; x < windowIconPixels; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, from + y * fromStride + x * 4, sizeof pixel);
      pixel = straightAlpha(pixel);
      std::memcpy(to + y * surface->pitch + x * 4, &pixel, sizeof pixel);
    }
  }
  SDL_SetWindowIcon(window, surface.get());
  return true;
}

}  // namespace ui
