#include "ui/render/shadow_mask.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "ui/render/alpha_blur.h"
#include "ui/core/pixel_grid.h"
#include "ui/render/renderer.h"

namespace ui {

namespace {

std::atomic<std::size_t> blurredMasks{0};

// Larger masks would cost more to blur than any shadow on a phone screen is worth; cairo's own
// limit is 32767.
constexpr int maskSideLimit = 8192;

}  // namespace

std::size_t shadowBlurCount() {
  return blurredMasks.load(std::memory_order_relaxed);
}

double shadowSigma(double radius, double scale) {
  return radius > 0 && scale > 0 ? radius * scale / 2 : 0;
}

double shadowMargin(double radius, double scale) {
  return scale > 0 ? alphaBlurSpread(shadowSigma(radius, scale)) / scale : 0;
}

SurfaceHandle makeShadowMask(Size size, double radius, double scale,
                             const std::function<void(cairo_t*)>& draw) {
  const double sigma = shadowSigma(radius, scale);
  const int margin = alphaBlurSpread(sigma);
  const double width = std::ceil(size.width * scale) + 2 * margin;
  const double height = std::ceil(size.height * scale) + 2 * margin;
  if (!(width >= 1 && height >= 1 && width <= maskSideLimit && height <= maskSideLimit)) {
    return nullptr;
  }
  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width),
                                                   static_cast<int>(height)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  {
    const ContextHandle cr(cairo_create(surface.get()));
    cairo_translate(cr.get(), margin, margin);
    cairo_scale(cr.get(), scale, scale);
    draw(cr.get());
  }
  cairo_surface_flush(surface.get());
  blurAlpha(cairo_image_surface_get_data(surface.get()), static_cast<int>(width),
            static_cast<int>(height), cairo_image_surface_get_stride(surface.get()), sigma);
  cairo_surface_mark_dirty(surface.get());
  blurredMasks.fetch_add(1, std::memory_order_relaxed);
  return surface;
}

void paintShadowMask(cairo_t* cr, cairo_surface_t* mask, double radius, double scale, Point origin,
                     Color color, std::optional<Rect> covered) {
  if (!mask) return;
  const double margin = shadowMargin(radius, scale);
  const Point corner{origin.x - margin, origin.y - margin};
  cairo_save(cr);
  // A card's own background hides most of its shadow; leaving that out of the composite saves
  // most of the shadow's cost. Both rectangles lie on the pixel grid, so cairo clips by boxes.
  const Rect hole = covered ? pixelInterior(cr, *covered) : Rect{};
  if (hole.width() > 0 && hole.height() > 0) {
    const Rect extent = pixelAligned(cr, {corner,
                                          {cairo_image_surface_get_width(mask) / scale + 1,
                                           cairo_image_surface_get_height(mask) / scale + 1}});
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, extent.x(), extent.y(), extent.width(), extent.height());
    cairo_rectangle(cr, hole.x(), hole.y(), hole.width(), hole.height());
    cairo_clip(cr);
  }
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  maskAtDevicePixel(cr, mask, corner);
  cairo_restore(cr);
}

}  // namespace ui
