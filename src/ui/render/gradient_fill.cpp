/*
 * Paints a shape filled with a linear gradient, reusing a cached bitmap of the fill when the
 * target and transform allow it. The fill is rendered once into an ARGB32 image, with its subpixel
 * phase baked in. The image is stored in a process-wide cache keyed by the quantized size, shape,
 * gradient, scale and phase. Later calls copy it unscaled onto the target at a whole device pixel.
 * Any case the cache cannot reproduce exactly falls back to a direct path fill.
 */
#include "ui/render/gradient_fill.h"

#include <cmath>
#include <cstdint>

#include "ui/render/paint_source.h"
#include "ui/core/pixel_grid.h"
#include "ui/render/renderer.h"
#include "ui/render/surface_cache.h"

namespace ui {

namespace {

// Sizes and scale are rounded to 1/64 so values that differ only in their last bits share an
// entry. The whole-pixel translation is not part of the key: the same image serves at every
// whole-pixel position.
struct GradientFillKey {
  std::int64_t width = 0;   // 1/64 points
  std::int64_t height = 0;  // 1/64 points
  ShapeOutline shape;
  LinearGradient gradient;
  std::int64_t scale = 0;  // 1/64ths
  int phaseX = 0;          // eighths of a pixel
  int phaseY = 0;          // eighths of a pixel
  bool operator==(const GradientFillKey&) const = default;
};

// 8 MiB in total. An image may take at most half of it.
constexpr std::size_t gradientByteBudget = 8u << 20;

SurfaceCache<GradientFillKey>& gradientFills() {
  static SurfaceCache<GradientFillKey> cache(gradientByteBudget, 32);
  return cache;
}

void fillDirectly(cairo_t* cr, Rect rect, const ShapeOutline& shape,
                  const LinearGradient& gradient) {
  appendShapePath(cr, rect, shape);
  setPaintSource(cr, gradient, rect);
  cairo_fill(cr);
}

}  // namespace

void paintGradientFill(cairo_t* cr, Rect rect, const ShapeOutline& shape,
                       const LinearGradient& gradient) {
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // Taken as the uniform scale; the cacheable test below requires yy to match and no shear or
  // rotation.
  const double scale = ctm.xx;
  // One extra pixel leaves room for the phase shift. A 100-point width at scale 3 gets 301 pixels,
  // so content shifted by up to 7/8 pixel still fits.
  const double width = std::ceil(rect.width() * scale + 1);
  const double height = std::ceil(rect.height() * scale + 1);
  // Cached fills are bitmaps: only a bitmap target takes them without losing anything (a vector
  // target such as an SVG document keeps the gradient as a gradient).
  const bool bitmapTarget =
      cairo_surface_get_type(cairo_get_group_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
  const bool cacheable = bitmapTarget && ctm.xy == 0 && ctm.yx == 0 && scale > 0 &&
                         ctm.yy == scale && std::isfinite(width) && std::isfinite(height) &&
                         width * height * 4 <= gradientByteBudget / 2;
  if (!cacheable) return fillDirectly(cr, rect, shape, gradient);

  // Splits the device position into the whole pixel where the image lands and the eighth-pixel
  // phase drawn into the image.
  const auto [left, top, phaseX, phaseY] = devicePlace(cr, rect.x(), rect.y());

  const GradientFillKey key{sixtyFourths(rect.width()),
                            sixtyFourths(rect.height()),
                            shape,
                            gradient,
                            sixtyFourths(scale),
                            phaseX,
                            phaseY};
  SurfaceCache<GradientFillKey>& cache = gradientFills();
  SurfaceHandle image = cache.find(key);
  if (!image) {
    image.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                           static_cast<int>(height)));
    // If the image cannot be allocated, the fill is drawn directly and nothing is cached.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
      return fillDirectly(cr, rect, shape, gradient);
    }
    {
      const ContextHandle imageCr(cairo_create(image.get()));
      // The phase is applied before the scale, so the shape sits at the same sub-pixel offset as a
      // direct fill at that position would, rounded to the nearest eighth of a pixel.
      cairo_translate(imageCr.get(), static_cast<double>(phaseX) / pixelPhaseSteps,
                      static_cast<double>(phaseY) / pixelPhaseSteps);
      cairo_scale(imageCr.get(), scale, scale);
      fillDirectly(imageCr.get(), {{0, 0}, rect.size}, shape, gradient);
    }
    // Flushed so the cache holds finished pixels.
    cairo_surface_flush(image.get());
    cache.insert(key, image.get());
  }
  cairo_save(cr);
  // With the identity matrix the image maps one to one onto device pixels at (left, top); restore
  // returns the caller's transform. Outside the shape the image is transparent, so painting the
  // whole image changes nothing there.
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, image.get(), left, top);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace ui
