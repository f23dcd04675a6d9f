#include "ui/render/outline_patches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/core/cairo_handles.h"
#include "ui/render/command_bounds.h"
#include "ui/render/paint_source.h"
#include "ui/core/pixel_grid.h"
#include "ui/render/renderer.h"
#include "ui/render/surface_cache.h"

namespace ui {

namespace {

// Straight runs shorter than this (device pixels) are not worth cutting out.
constexpr double shortestRun = 16;
// The largest coverage image kept for one shape, in device pixels: a 130-point circle at scale 3.
constexpr int largestKeptArea = 400 * 400;
// Coverage images are small: a card's four corners at scale 3 take about 90 KB (four times that
// in colour), a round button whole about 30 KB.
constexpr std::size_t coverageByteBudget = 4u << 20;

struct CoverageKey {
  std::int64_t width = 0;      // 1/64 points
  std::int64_t height = 0;     // 1/64 points
  std::int64_t lineWidth = 0;  // 1/64 points; 0 for a fill
  std::int64_t scale = 0;      // 1/64ths
  ShapeOutline shape;
  int phaseX = 0;  // eighths of a pixel
  int phaseY = 0;  // eighths of a pixel
  // Kept in colour (premultiplied) when the shape is painted with a gradient; as plain coverage
  // for a colour.
  std::optional<LinearGradient> gradient;
  bool operator==(const CoverageKey&) const = default;
};

SurfaceCache<CoverageKey>& keptCoverage() {
  static SurfaceCache<CoverageKey> cache(coverageByteBudget, 128);
  return cache;
}

// What is drawn: the inside of the outline, or a line of `lineWidth` along it.
struct Ink {
  double lineWidth = 0;  // 0 fills
  bool fills() const { return lineWidth == 0; }
};

void drawDirectly(cairo_t* cr, Rect rect, const ShapeOutline& shape, Ink ink) {
  appendShapePath(cr, rect, shape);
  if (ink.fills()) return cairo_fill(cr);
  cairo_set_line_width(cr, ink.lineWidth);
  cairo_stroke(cr);
}

// One axis of the patches, in device pixels of a frame whose origin is the whole pixel at or
// before the shape's first edge. Coverage is kept for [outerStart, cutStart) and [cutEnd,
// outerEnd); between cutStart and cutEnd the outline runs straight. When that run would be too
// short the two cuts meet in the middle and the axis is kept whole.
struct Axis {
  double start = 0;  // the shape's rectangle, in the frame
  double end = 0;
  int outerStart = 0;
  int cutStart = 0;
  int cutEnd = 0;
  int outerEnd = 0;

  int kept() const { return (cutStart - outerStart) + (outerEnd - cutEnd); }
  int skipped() const { return cutEnd - cutStart; }
};

// `half`: half the line width; `reach`: how far in from either edge the outline still curves or
// the stroke of the other axis still reaches (device pixels).
Axis axisFor(int phase, double size, double half, double reach) {
  Axis a;
  a.start = static_cast<double>(phase) / pixelPhaseSteps;
  a.end = a.start + size;
  a.outerStart = static_cast<int>(std::floor(a.start - half)) - 1;
  a.outerEnd = static_cast<int>(std::ceil(a.end + half)) + 1;
  a.cutStart = static_cast<int>(std::ceil(a.start + reach));
  a.cutEnd = static_cast<int>(std::floor(a.end - reach));
  if (!(a.cutEnd - a.cutStart >= shortestRun)) {
    a.cutStart = a.cutEnd = static_cast<int>(std::floor((a.start + a.end) / 2));
  }
  return a;
}

struct Patches {
  Axis x;
  Axis y;
  double half = 0;  // half the line width, device pixels
};

Patches patchesFor(Rect rect, const ShapeOutline& shape, Ink ink, double scale, int phaseX,
                   int phaseY) {
  const double half = ink.lineWidth * scale / 2;
  const double reach = std::max(cornerReach(rect, shape) * scale, half);
  return {axisFor(phaseX, rect.width() * scale, half, reach),
          axisFor(phaseY, rect.height() * scale, half, reach), half};
}

// One corner's patch: where it lies in the frame and where its coverage lies in the kept image
// (device pixels), and its size.
struct CornerPatch {
  int frameX = 0;
  int frameY = 0;
  int keptX = 0;
  int keptY = 0;
  int width = 0;
  int height = 0;
};

// The corner patches that have pixels: four, or two or one where an axis is kept whole. Asked
// for every rounded shape of every frame, so kept off the heap.
struct CornerPatches {
  std::array<CornerPatch, 4> items{};
  std::size_t count = 0;
  const CornerPatch* begin() const { return items.data(); }
  const CornerPatch* end() const { return items.data() + count; }
  void push_back(const CornerPatch& patch) { items[count++] = patch; }
};

CornerPatches cornerPatches(const Patches& p) {
  const int cutX = p.x.cutStart - p.x.outerStart;  // where the far patches begin in the image
  const int cutY = p.y.cutStart - p.y.outerStart;
  CornerPatches patches;
  for (const bool farX : {false, true}) {
    for (const bool farY : {false, true}) {
      const CornerPatch patch{farX ? p.x.cutEnd : p.x.outerStart,
                              farY ? p.y.cutEnd : p.y.outerStart,
                              farX ? cutX : 0,
                              farY ? cutY : 0,
                              farX ? p.x.outerEnd - p.x.cutEnd : cutX,
                              farY ? p.y.outerEnd - p.y.cutEnd : cutY};
      if (patch.width > 0 && patch.height > 0) patches.push_back(patch);
    }
  }
  return patches;
}

// The shape's coverage in its four corner patches, packed edge to edge with the straight middle
// left out: an alpha image, or the gradient through the coverage when one is given. Each patch is
// rendered on its own, clipped to its place, so only the kept pixels are ever allocated or scanned
// (a card's whole coverage would be most of a megabyte).
SurfaceHandle renderCoverage(Rect rect, const ShapeOutline& shape, Ink ink, double scale,
                             const Patches& p, const LinearGradient* gradient) {
  SurfaceHandle kept(cairo_image_surface_create(gradient ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_A8,
                                                p.x.kept(), p.y.kept()));
  if (cairo_surface_status(kept.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  const ContextHandle cr(cairo_create(kept.get()));
  for (const CornerPatch& patch : cornerPatches(p)) {
    cairo_save(cr.get());
    cairo_rectangle(cr.get(), patch.keptX, patch.keptY, patch.width, patch.height);
    cairo_clip(cr.get());
    cairo_translate(cr.get(), p.x.start - (patch.frameX - patch.keptX),
                    p.y.start - (patch.frameY - patch.keptY));
    cairo_scale(cr.get(), scale, scale);
    if (gradient) setPaintSource(cr.get(), *gradient, {{0, 0}, rect.size});
    drawDirectly(cr.get(), {{0, 0}, rect.size}, shape, ink);
    cairo_restore(cr.get());
  }
  cairo_surface_flush(kept.get());
  return kept;
}

// `holes` in device pixels, cut down to the middle of the patches (where the fill is a plain box)
// and dropped when nothing of them is left.
std::vector<Rect> holesInMiddle(const std::vector<Rect>& holes, const Patches& p, double wholeX,
                                double wholeY) {
  std::vector<Rect> inside;
  if (p.x.skipped() == 0 || p.y.skipped() == 0) return inside;
  const Rect middle{{wholeX + p.x.cutStart, wholeY + p.y.cutStart},
                    {static_cast<double>(p.x.skipped()), static_cast<double>(p.y.skipped())}};
  for (const Rect& hole : holes) {
    if (const std::optional<Rect> part = intersection(hole, middle)) inside.push_back(*part);
  }
  return inside;
}

// The straight parts: for a fill, the middle column from edge to edge and the runs along the
// sides between the corners, less `holes` (device pixels, inside the middle column, apart from
// each other); for a stroke, bars of the line width centred on the four edges.
//
// A stroke's bars are filled one by one. Filled together, bars that do not sit on whole pixels
// are composited through one mask as wide as all of them, mostly empty, which for a card's outline
// in a translucent colour or a gradient costs several times what the bars cost apart.
void fillStraightParts(cairo_t* cr, const Patches& p, Ink ink, double wholeX, double wholeY,
                       std::span<const Rect> holes) {
  const Axis& x = p.x;
  const Axis& y = p.y;
  if (ink.fills()) {
    if (x.skipped() > 0) {
      cairo_rectangle(cr, wholeX + x.cutStart, wholeY + y.start, x.skipped(), y.end - y.start);
    }
    if (y.skipped() > 0) {
      cairo_rectangle(cr, wholeX + x.start, wholeY + y.cutStart, x.cutStart - x.start, y.skipped());
      cairo_rectangle(cr, wholeX + x.cutEnd, wholeY + y.cutStart, x.end - x.cutEnd, y.skipped());
    }
    for (const Rect& hole : holes)
      cairo_rectangle(cr, hole.x(), hole.y(), hole.width(), hole.height());
    // Each hole lies inside the middle column, so even-odd leaves it out once.
    if (!holes.empty()) cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    return;
  }
  const double barWidth = 2 * p.half;
  const auto fillBar = [cr](double left, double top, double width, double height) {
    cairo_rectangle(cr, left, top, width, height);
    cairo_fill(cr);
  };
  if (y.skipped() > 0) {
    for (const double side : {x.start, x.end})
      fillBar(wholeX + side - p.half, wholeY + y.cutStart, barWidth, y.skipped());
  }
  if (x.skipped() > 0) {
    for (const double side : {y.start, y.end})
      fillBar(wholeX + x.cutStart, wholeY + side - p.half, x.skipped(), barWidth);
  }
}

// Draws `shape` as patches when it can be, directly otherwise. `holes` (fills only) are in user
// space.
void drawOutline(cairo_t* cr, Rect rect, const ShapeOutline& shape, const Paint& paint, Ink ink,
                 double deviceScale, std::span<const Rect> holes) {
  setPaintSource(cr, paint, rect);
  const LinearGradient* gradient = std::get_if<LinearGradient>(&paint);
  // A gradient of fewer than two colours is a plain colour to cairo.
  if (gradient && gradient->colors.size() < 2) gradient = nullptr;
  const auto direct = [&] {
    if (holes.empty()) return drawDirectly(cr, rect, shape, ink);
    // The holes lie inside the outline and apart from each other: each is left out once.
    appendShapePath(cr, rect, shape);
    for (const Rect& hole : holes)
      cairo_rectangle(cr, hole.x(), hole.y(), hole.width(), hole.height());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  };
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  const bool bitmapTarget =
      cairo_surface_get_type(cairo_get_group_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
  // Inside a scale animation every frame would be a new size: those are drawn directly.
  const bool atDeviceScale =
      m.xy == 0 && m.yx == 0 && m.xx == deviceScale && m.yy == deviceScale && deviceScale > 0;
  // A fill of a plain rectangle is already a box to cairo.
  const bool curved = !(ink.fills() && cornerReach(rect, shape) == 0);
  if (!bitmapTarget || !atDeviceScale || !curved || !(rect.width() > ink.lineWidth) ||
      !(rect.height() > ink.lineWidth) || !std::isfinite(rect.maxX() + rect.maxY())) {
    return direct();
  }

  // 1. The shape's place in device pixels: a whole pixel and an eighth within it.
  const auto [wholeX, wholeY, phaseX, phaseY] = devicePlace(cr, rect.x(), rect.y());
  const Patches p = patchesFor(rect, shape, ink, deviceScale, phaseX, phaseY);
  if (p.x.kept() * p.y.kept() > largestKeptArea) return direct();

  // 2. The coverage of the corners, from the cache or rendered now.
  const CoverageKey key{sixtyFourths(rect.width()),
                        sixtyFourths(rect.height()),
                        sixtyFourths(ink.lineWidth),
                        sixtyFourths(deviceScale),
                        shape,
                        phaseX,
                        phaseY,
                        gradient ? std::optional<LinearGradient>(*gradient) : std::nullopt};
  SurfaceCache<CoverageKey>& cache = keptCoverage();
  SurfaceHandle coverage = cache.find(key);
  if (!coverage) {
    coverage = renderCoverage(rect, shape, ink, deviceScale, p, gradient);
    if (!coverage) return direct();
    cache.insert(key, coverage.get());
  }

  std::vector<Rect> deviceHoles;
  for (const Rect& hole : holes) {
    double x0 = hole.minX(), y0 = hole.minY(), x1 = hole.maxX(), y1 = hole.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    deviceHoles.push_back({{x0, y0}, {x1 - x0, y1 - y0}});
  }

  // 3. Each corner patch paints the source through its coverage (or its coloured coverage on
  //    its own), then the straight parts are filled with the source as the boxes they are.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  for (const CornerPatch& patch : cornerPatches(p)) {
    cairo_save(cr);
    cairo_rectangle(cr, wholeX + patch.frameX, wholeY + patch.frameY, patch.width, patch.height);
    cairo_clip(cr);
    const double keptX = wholeX + patch.frameX - patch.keptX;
    const double keptY = wholeY + patch.frameY - patch.keptY;
    if (gradient) {
      cairo_set_source_surface(cr, coverage.get(), keptX, keptY);
      cairo_paint(cr);
    } else {
      cairo_mask_surface(cr, coverage.get(), keptX, keptY);
    }
    cairo_restore(cr);
  }
  fillStraightParts(cr, p, ink, wholeX, wholeY, holesInMiddle(deviceHoles, p, wholeX, wholeY));
  cairo_restore(cr);
}

}  // namespace

void fillOutline(cairo_t* cr, Rect rect, const ShapeOutline& shape, const Paint& paint,
                 double deviceScale, std::span<const Rect> holes) {
  if (!(rect.width() >= 0) || !(rect.height() >= 0)) return;
  drawOutline(cr, rect, shape, paint, Ink{}, deviceScale, holes);
}

void strokeOutline(cairo_t* cr, Rect rect, const ShapeOutline& shape, const Paint& paint,
                   double lineWidth, double deviceScale) {
  if (!(lineWidth > 0)) return;
  drawOutline(cr, rect, shape, paint, Ink{lineWidth}, deviceScale, {});
}

}  // namespace ui
