#include "ui/render/outline_patches.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <span>

#include "ui/core/cairo_handles.h"
#include "ui/render/paint_source.h"
#include "ui/render/renderer.h"

namespace ui {
namespace {

// A translucent colour, and a gradient from it to a more opaque one (an outline's rim light).
const Color translucent = Color::rgb(1, 0.9, 0.8).opacity(0.35);
const LinearGradient rim{{Color::white().opacity(0.32), Color::white().opacity(0.05),
                          Color::rgb(0.2, 0.6, 1).opacity(0.45)},
                         UnitPoint::topLeading(),
                         UnitPoint::bottomTrailing()};

struct OutlineCase {
  const char* name;
  Rect rect;
  ShapeOutline shape;
  double lineWidth;  // 0 fills
  double scale;
  Paint paint = translucent;
};

// The shape drawn onto a dark page, as the renderer would: patched (twice, so the second comes
// from the kept coverage) or filled or stroked whole by cairo.
SurfaceHandle drawn(const OutlineCase& c, bool patched) {
  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 300));
  const ContextHandle cr(cairo_create(surface.get()));
  cairo_scale(cr.get(), c.scale, c.scale);
  for (int pass = 0; pass < (patched ? 2 : 1); ++pass) {
    cairo_set_source_rgb(cr.get(), 0.2, 0.3, 0.3);
    cairo_paint(cr.get());
    if (patched && c.lineWidth == 0) {
      fillOutline(cr.get(), c.rect, c.shape, c.paint, c.scale);
    } else if (patched) {
      strokeOutline(cr.get(), c.rect, c.shape, c.paint, c.lineWidth, c.scale);
    } else {
      setPaintSource(cr.get(), c.paint, c.rect);
      appendShapePath(cr.get(), c.rect, c.shape);
      cairo_set_line_width(cr.get(), c.lineWidth);
      if (c.lineWidth == 0) cairo_fill(cr.get());
      if (c.lineWidth > 0) cairo_stroke(cr.get());
    }
  }
  cairo_surface_flush(surface.get());
  return surface;
}

struct Difference {
  int largest = 0;
  int x = 0;
  int y = 0;
};

Difference compared(cairo_surface_t* a, cairo_surface_t* b) {
  const int stride = cairo_image_surface_get_stride(a);
  const std::uint8_t* pa = cairo_image_surface_get_data(a);
  const std::uint8_t* pb = cairo_image_surface_get_data(b);
  Difference d;
  for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(a) * 4; ++x) {
      const int difference = std::abs(int{pa[y * stride + x]} - int{pb[y * stride + x]});
      if (difference > d.largest) d = {difference, x / 4, y};
    }
  }
  return d;
}

// The patches must add up to the shape they replace: no seam, gap or doubled pixel where they
// meet, for every kind of outline, fill, line width and density. The kept coverage sits on the
// nearest eighth of a pixel, so at other positions an edge may move by a sixteenth of a pixel.
TEST(OutlinePatches, PatchesAddUpToTheWholeShape) {
  const ShapeOutline rectangle{ShapeOutline::Kind::rectangle};
  const ShapeOutline card{ShapeOutline::Kind::roundedRectangle, 16, CornerStyle::continuous};
  const ShapeOutline circular{ShapeOutline::Kind::roundedRectangle, 10, CornerStyle::circular};
  const ShapeOutline capsule{ShapeOutline::Kind::capsule};
  struct Row {
    OutlineCase outline;
    int tolerance;
  };
  const Row rows[] = {
      {{"card at scale 3 on whole pixels", {{5, 7}, {110, 80}}, card, 1, 3}, 3},
      {{"card at scale 2 on eighths", {{10.0625, 10.25}, {175, 102}}, card, 1, 2}, 3},
      {{"card at scale 1, thick", {{20.5, 30.25}, {300, 200}}, card, 4, 1}, 3},
      {{"circular corners", {{12, 9.5}, {120, 70}}, circular, 1.5, 3}, 3},
      {{"rectangle with mitred corners", {{8.125, 8.75}, {100, 60}}, rectangle, 2, 3}, 3},
      {{"card between eighths", {{5.33, 7.17}, {110.5, 80.25}}, card, 1, 3}, 8},
      {{"wide capsule, ends kept whole", {{10, 10}, {200, 40}}, capsule, 1, 1.5}, 3},
      {{"too small for straight runs", {{10, 10}, {12, 12}}, card, 1, 3}, 3},
      {{"filled card at scale 3", {{5, 7}, {110, 80}}, card, 0, 3}, 3},
      {{"filled card between eighths", {{5.33, 7.17}, {110.5, 80.25}}, card, 0, 3}, 8},
      {{"filled circular corners at scale 2", {{12, 9.5}, {120, 70}}, circular, 0, 2}, 3},
      {{"filled capsule, ends kept whole", {{10.25, 12}, {100, 32}}, capsule, 0, 3}, 3},
      {{"filled round button, kept whole", {{20, 20}, {54, 54}}, card, 0, 3}, 3},
      {{"filled rectangle, left to cairo", {{8.3, 8.7}, {100, 60}}, rectangle, 0, 3}, 0},
      {{"filled circle too large to keep", {{0, 0}, {132, 98}}, capsule, 0, 3}, 0},
      {{"card outline in a gradient at scale 3", {{5, 7}, {110, 80}}, card, 1, 3, rim}, 3},
      {{"gradient outline between eighths", {{5.33, 7.17}, {110.5, 80.25}}, card, 1, 3, rim}, 8},
      {{"filled card in a gradient at scale 2", {{10, 10}, {175, 102}}, card, 0, 2, rim}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.outline.name);
    const SurfaceHandle whole = drawn(row.outline, false);
    const SurfaceHandle patched = drawn(row.outline, true);
    const Difference d = compared(whole.get(), patched.get());
    // A seam or a gap differs by the shape's whole colour, about 90 in a channel here.
    EXPECT_LE(d.largest, row.tolerance) << "at device pixel " << d.x << ", " << d.y;
  }
}

// Holes are parts the caller paints over next: a fill may leave them out, and must leave
// everything else as a whole fill has it. A hole in the plain middle of the patches is left out.
TEST(OutlinePatches, AFillLeavesOutItsHolesAndNothingElse) {
  const ShapeOutline card{ShapeOutline::Kind::roundedRectangle, 20, CornerStyle::continuous};
  struct Row {
    const char* name;
    Rect rect;
    Rect hole;  // whole device pixels at scale 3
    bool holeLeftOut;
  };
  const Row rows[] = {
      {"hole in the middle", {{10, 10}, {120, 90}}, {{45, 45}, {50, 20}}, true},
      {"hole reaching into the corners' rows", {{10, 10}, {120, 90}}, {{30, 30}, {80, 50}}, false},
      {"round button kept whole", {{10, 10}, {54, 54}}, {{30, 30}, {14, 14}}, false},
  };
  const auto fill = [&card](const Row& row, std::span<const Rect> holes, bool patched) {
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 450, 330));
    const ContextHandle cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), 3, 3);
    cairo_set_source_rgb(cr.get(), 0, 0, 1);
    cairo_paint(cr.get());
    if (patched) {
      fillOutline(cr.get(), row.rect, card, Color::rgb(1, 0, 0), 3, holes);
    } else {
      cairo_set_source_rgb(cr.get(), 1, 0, 0);
      appendShapePath(cr.get(), row.rect, card);
      cairo_fill(cr.get());
    }
    cairo_surface_flush(surface.get());
    return surface;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Rect holes[] = {row.hole};
    const SurfaceHandle whole = fill(row, {}, false);
    const SurfaceHandle patched = fill(row, holes, true);
    const int stride = cairo_image_surface_get_stride(whole.get());
    const auto pixel = [&](cairo_surface_t* s, int x, int y) {
      return *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * stride +
                                                     x * 4);
    };
    int outsideDifferent = 0;
    int insidePainted = 0;
    for (int y = 0; y < cairo_image_surface_get_height(whole.get()); ++y) {
      for (int x = 0; x < cairo_image_surface_get_width(whole.get()); ++x) {
        const bool inHole = x >= row.hole.minX() * 3 && x < row.hole.maxX() * 3 &&
                            y >= row.hole.minY() * 3 && y < row.hole.maxY() * 3;
        const std::uint32_t p = pixel(patched.get(), x, y);
        if (!inHole &&
            std::abs(int(p >> 16 & 0xff) - int(pixel(whole.get(), x, y) >> 16 & 0xff)) > 3) {
          ++outsideDifferent;
        }
        if (inHole && p != 0xff0000ffu) ++insidePainted;
      }
    }
    EXPECT_EQ(outsideDifferent, 0);
    if (row.holeLeftOut) {
      EXPECT_EQ(insidePainted, 0);
    }
  }
}

// Leaving holes out takes the even-odd rule for a moment; the caller's drawing after it (an icon
// whose outline holds a counter, say) must find the winding rule again, patched or drawn whole.
TEST(OutlinePatches, AFillWithHolesLeavesTheFillRuleAsItWas) {
  const ShapeOutline card{ShapeOutline::Kind::roundedRectangle, 20, CornerStyle::continuous};
  const Rect holes[] = {{{45, 45}, {50, 20}}};
  for (const double deviceScale : {3.0, 2.0}) {  // at 2 the shape is not at the device scale
    SCOPED_TRACE(deviceScale);
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 450, 330));
    const ContextHandle cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), 3, 3);
    fillOutline(cr.get(), {{10, 10}, {120, 90}}, card, Color::rgb(1, 0, 0), deviceScale, holes);
    EXPECT_EQ(cairo_get_fill_rule(cr.get()), CAIRO_FILL_RULE_WINDING);
  }
}

// Scaled content (an alert growing into place) is stroked directly, however the scale is reached.
TEST(OutlinePatches, OutsideTheDeviceScaleTheStrokeIsDrawnWhole) {
  const OutlineCase c{
      "scaled", {{10, 10}, {110, 80}}, {ShapeOutline::Kind::roundedRectangle, 16}, 1, 3};
  const SurfaceHandle whole = drawn(c, false);
  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 300));
  const ContextHandle cr(cairo_create(surface.get()));
  cairo_scale(cr.get(), 3, 3);
  cairo_set_source_rgb(cr.get(), 0.2, 0.3, 0.3);
  cairo_paint(cr.get());
  strokeOutline(cr.get(), c.rect, c.shape, c.paint, c.lineWidth, 2);  // the device scale is 2
  cairo_surface_flush(surface.get());
  EXPECT_EQ(compared(whole.get(), surface.get()).largest, 0);
}

}  // namespace
}  // namespace ui
