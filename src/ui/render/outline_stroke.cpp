#include "ui/render/outline_stroke.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/core/cairo_handles.h"
#include "ui/render/pixel_phase.h"
#include "ui/render/renderer.h"
#include "ui/render/surface_cache.h"

namespace ui {

namespace {

// Straight runs shorter than this (device pixels) are not worth the patches.
constexpr double shortestRun = 16;
// Corner images are small (a card's four corners at scale 3 take about 90 KB).
constexpr std::size_t outlineByteBudget = 4u << 20;

struct OutlineKey {
  std::int64_t width = 0;      // 1/64 points
  std::int64_t height = 0;     // 1/64 points
  std::int64_t lineWidth = 0;  // 1/64 points
  std::int64_t scale = 0;      // 1/64ths
  ShapeOutline shape;
  int phaseX = 0;  // eighths of a pixel
  int phaseY = 0;  // eighths of a pixel
  bool operator==(const OutlineKey&) const = default;
};

SurfaceCache<OutlineKey>& cornerImages() {
  static SurfaceCache<OutlineKey> cache(outlineByteBudget, 64);
  return cache;
}

void strokeDirectly(cairo_t* cr, Rect rect, const ShapeOutline& shape, double lineWidth) {
  appendShapePath(cr, rect, shape);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

// Where the patches meet, in device pixels of a frame whose origin is the whole pixel at or
// before the outline's top-left corner; the outline starts `phase` pixels into it.
struct Patches {
  double originX = 0;  // the outline's rectangle, in the frame
  double originY = 0;
  double width = 0;
  double height = 0;
  double half = 0;  // half the line width
  int outerLeft = 0, left = 0, right = 0, outerRight = 0;
  int outerTop = 0, top = 0, bottom = 0, outerBottom = 0;

  int cornersWidth() const { return (left - outerLeft) + (outerRight - right); }
  int cornersHeight() const { return (top - outerTop) + (outerBottom - bottom); }
};

Patches patchesFor(Rect rect, const ShapeOutline& shape, double lineWidth, double scale, int phaseX,
                   int phaseY) {
  Patches p;
  p.originX = static_cast<double>(phaseX) / pixelPhaseSteps;
  p.originY = static_cast<double>(phaseY) / pixelPhaseSteps;
  p.width = rect.width() * scale;
  p.height = rect.height() * scale;
  p.half = lineWidth * scale / 2;
  // How far in from each side the outline still curves, or the stroke of the next side still
  // reaches: past that the stroke is a bar of the line width centred on the side.
  const double reach = std::max(cornerReach(rect, shape), lineWidth / 2) * scale;
  p.outerLeft = static_cast<int>(std::floor(p.originX - p.half)) - 1;
  p.outerTop = static_cast<int>(std::floor(p.originY - p.half)) - 1;
  p.outerRight = static_cast<int>(std::ceil(p.originX + p.width + p.half)) + 1;
  p.outerBottom = static_cast<int>(std::ceil(p.originY + p.height + p.half)) + 1;
  p.left = static_cast<int>(std::ceil(p.originX + reach));
  p.top = static_cast<int>(std::ceil(p.originY + reach));
  p.right = static_cast<int>(std::floor(p.originX + p.width - reach));
  p.bottom = static_cast<int>(std::floor(p.originY + p.height - reach));
  return p;
}

// The stroke's coverage in its four corner patches, packed edge to edge with the straight middle
// left out. Rendered whole once, then cut down.
SurfaceHandle renderCorners(Rect rect, const ShapeOutline& shape, double lineWidth, double scale,
                            const Patches& p) {
  const int fullWidth = p.outerRight - p.outerLeft;
  const int fullHeight = p.outerBottom - p.outerTop;
  const SurfaceHandle whole(cairo_image_surface_create(CAIRO_FORMAT_A8, fullWidth, fullHeight));
  SurfaceHandle corners(
      cairo_image_surface_create(CAIRO_FORMAT_A8, p.cornersWidth(), p.cornersHeight()));
  if (cairo_surface_status(whole.get()) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_status(corners.get()) != CAIRO_STATUS_SUCCESS) {
    return nullptr;
  }
  {
    const ContextHandle cr(cairo_create(whole.get()));
    cairo_translate(cr.get(), p.originX - p.outerLeft, p.originY - p.outerTop);
    cairo_scale(cr.get(), scale, scale);
    strokeDirectly(cr.get(), {{0, 0}, rect.size}, shape, lineWidth);
  }
  const ContextHandle cr(cairo_create(corners.get()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  const int cutX = p.left - p.outerLeft;  // where the right-hand patches begin in `corners`
  const int cutY = p.top - p.outerTop;
  const int skipX = p.right - p.left;  // the straight middle that is left out
  const int skipY = p.bottom - p.top;
  for (const bool rightSide : {false, true}) {
    for (const bool lowerSide : {false, true}) {
      const int x = rightSide ? cutX : 0;
      const int y = lowerSide ? cutY : 0;
      const int w = rightSide ? p.outerRight - p.right : cutX;
      const int h = lowerSide ? p.outerBottom - p.bottom : cutY;
      cairo_set_source_surface(cr.get(), whole.get(), rightSide ? -skipX : 0,
                               lowerSide ? -skipY : 0);
      cairo_rectangle(cr.get(), x, y, w, h);
      cairo_fill(cr.get());
    }
  }
  cairo_surface_flush(corners.get());
  return corners;
}

}  // namespace

void strokeOutline(cairo_t* cr, Rect rect, const ShapeOutline& shape, double lineWidth,
                   double deviceScale) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const bool bitmapTarget =
      cairo_surface_get_type(cairo_get_group_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
  // Inside a scale animation every frame would be a new size: those strokes are drawn directly.
  const bool atDeviceScale =
      m.xy == 0 && m.yx == 0 && m.xx == deviceScale && m.yy == deviceScale && deviceScale > 0;
  if (!bitmapTarget || !atDeviceScale || !(lineWidth > 0) || !(rect.width() > lineWidth) ||
      !(rect.height() > lineWidth) || !std::isfinite(rect.maxX() + rect.maxY())) {
    return strokeDirectly(cr, rect, shape, lineWidth);
  }

  // 1. The outline's place in device pixels: a whole pixel and an eighth within it.
  const auto [wholeX, wholeY, phaseX, phaseY] = devicePlace(cr, rect.x(), rect.y());
  const Patches p = patchesFor(rect, shape, lineWidth, deviceScale, phaseX, phaseY);
  if (!(p.right - p.left >= shortestRun) || !(p.bottom - p.top >= shortestRun)) {
    return strokeDirectly(cr, rect, shape, lineWidth);
  }

  // 2. The corners' coverage, from the cache or rendered now.
  const OutlineKey key{sixtyFourths(rect.width()),
                       sixtyFourths(rect.height()),
                       sixtyFourths(lineWidth),
                       sixtyFourths(deviceScale),
                       shape,
                       phaseX,
                       phaseY};
  SurfaceCache<OutlineKey>& cache = cornerImages();
  SurfaceHandle corners = cache.find(key);
  if (!corners) {
    corners = renderCorners(rect, shape, lineWidth, deviceScale, p);
    if (!corners) return strokeDirectly(cr, rect, shape, lineWidth);
    cache.insert(key, corners.get());
  }

  // 3. Each corner patch paints the current source through its coverage; the straight runs are
  //    bars centred on the sides between them. Every patch ends on a whole pixel, so no pixel is
  //    painted twice.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  const int cutX = p.left - p.outerLeft;
  const int cutY = p.top - p.outerTop;
  const int skipX = p.right - p.left;
  const int skipY = p.bottom - p.top;
  for (const bool rightSide : {false, true}) {
    for (const bool lowerSide : {false, true}) {
      const double patchX = wholeX + (rightSide ? p.right : p.outerLeft);
      const double patchY = wholeY + (lowerSide ? p.bottom : p.outerTop);
      const int w = rightSide ? p.outerRight - p.right : cutX;
      const int h = lowerSide ? p.outerBottom - p.bottom : cutY;
      cairo_save(cr);
      cairo_rectangle(cr, patchX, patchY, w, h);
      cairo_clip(cr);
      cairo_mask_surface(cr, corners.get(), wholeX + p.outerLeft + (rightSide ? skipX : 0),
                         wholeY + p.outerTop + (lowerSide ? skipY : 0));
      cairo_restore(cr);
    }
  }
  const double barWidth = 2 * p.half;
  for (const double side : {p.originX, p.originX + p.width}) {
    cairo_rectangle(cr, wholeX + side - p.half, wholeY + p.top, barWidth, skipY);
  }
  for (const double side : {p.originY, p.originY + p.height}) {
    cairo_rectangle(cr, wholeX + p.left, wholeY + side - p.half, skipX, barWidth);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace ui
