#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "render_test_canvas.h"
#include "support/frame_pixels.h"
#include "ui/text/text_layout.h"

namespace ui {
namespace {

using testing::Pixel;
using testing::RenderCanvas;

constexpr ShapeOutline rectangle{};

FillCommand fill(Rect rect, Paint paint) {
  return {rect, rectangle, std::move(paint)};
}

void expectColor(const Pixel& p, int red, int green, int blue, int alpha, int tolerance = 0) {
  EXPECT_NEAR(p.red, red, tolerance);
  EXPECT_NEAR(p.green, green, tolerance);
  EXPECT_NEAR(p.blue, blue, tolerance);
  EXPECT_NEAR(p.alpha, alpha, tolerance);
}

TEST(RendererTest, PaintsTheBackgroundThenCommandsInOrder) {
  RenderCanvas canvas(20, 20);
  canvas.render({{10, 10},
                 Color::rgb(0, 0, 1),
                 {fill({{0, 0}, {5, 10}}, Color::rgb(1, 0, 0)),
                  fill({{2.5, 0}, {5, 10}}, Color::rgb(0, 1, 0))}},
                2);
  expectColor(canvas.at(1, 10), 255, 0, 0, 255);
  expectColor(canvas.at(7, 10), 0, 255, 0, 255);
  expectColor(canvas.at(18, 10), 0, 0, 255, 255);
}

TEST(RendererTest, StrokeIsCentredOnTheOutline) {
  // A 4-point line on the edge of [10, 30]: 8 to 12 and 28 to 32 are drawn, at scale 2.
  RenderCanvas canvas(80, 80);
  canvas.render({{40, 40},
                 Color::clear(),
                 {StrokeCommand{{{10, 10}, {20, 20}}, rectangle, Color::black(), 4}}},
                2);
  const int row = 40;
  EXPECT_EQ(canvas.at(15, row).alpha, 0);
  EXPECT_EQ(canvas.at(16, row).alpha, 255);
  EXPECT_EQ(canvas.at(23, row).alpha, 255);
  EXPECT_EQ(canvas.at(24, row).alpha, 0);
  EXPECT_EQ(canvas.at(55, row).alpha, 0);
  EXPECT_EQ(canvas.at(56, row).alpha, 255);
  EXPECT_EQ(canvas.at(63, row).alpha, 255);
  EXPECT_EQ(canvas.at(64, row).alpha, 0);
}

TEST(RendererTest, LinearGradientRunsBetweenUnitPointsOfItsRectangle) {
  const LinearGradient gradient{{Color::rgb(1, 0, 0), Color::rgb(0, 1, 0), Color::rgb(0, 0, 1)},
                                UnitPoint::leading(),
                                UnitPoint::trailing()};
  // Away from the origin, so a gradient placed in window coordinates would be caught.
  const Rect rect{{50, 20}, {100, 10}};
  RenderCanvas canvas(200, 40);
  canvas.render({{200, 40}, Color::clear(), {fill(rect, gradient)}}, 1);
  expectColor(canvas.at(50, 25), 255, 0, 0, 255, 4);
  expectColor(canvas.at(100, 25), 0, 255, 0, 255, 4);
  expectColor(canvas.at(149, 25), 0, 0, 255, 255, 4);

  const LinearGradient vertical{
      {Color::white(), Color::black()}, UnitPoint::top(), UnitPoint::bottom()};
  RenderCanvas strokeCanvas(100, 100);
  strokeCanvas.render(
      {{100, 100}, Color::clear(), {StrokeCommand{{{20, 20}, {60, 60}}, rectangle, vertical, 2}}},
      1);
  expectColor(strokeCanvas.at(50, 20), 255, 255, 255, 255, 8);
  expectColor(strokeCanvas.at(50, 79), 0, 0, 0, 255, 8);
}

TEST(RendererTest, GradientFillMatchesDirectDrawingWhereverItLands) {
  const ShapeOutline card{ShapeOutline::Kind::roundedRectangle, 12, CornerStyle::continuous};
  const LinearGradient gradient{{Color::rgb(1, 0.5, 0), Color::rgb(0, 0.2, 1)},
                                UnitPoint::topLeading(),
                                UnitPoint::bottomTrailing()};
  for (const Point origin : {Point{10, 10}, Point{10.2, 10.5}, Point{30.75, 5.1}, Point{10, 10}}) {
    SCOPED_TRACE(::testing::Message() << origin.x << ", " << origin.y);
    const Rect rect{origin, {60, 40}};
    RenderCanvas rendered(300, 180);
    rendered.render({{100, 60}, Color::clear(), {FillCommand{rect, card, gradient}}}, 3);
    RenderCanvas direct(300, 180);
    cairo_t* cr = direct.context();
    cairo_scale(cr, 3, 3);
    appendShapePath(cr, rect, card);
    const PatternHandle pattern(
        cairo_pattern_create_linear(rect.minX(), rect.minY(), rect.maxX(), rect.maxY()));
    cairo_pattern_add_color_stop_rgba(pattern.get(), 0, 1, 0.5, 0, 1);
    cairo_pattern_add_color_stop_rgba(pattern.get(), 1, 0, 0.2, 1, 1);
    cairo_set_source(cr, pattern.get());
    cairo_fill(cr);
    cairo_surface_flush(direct.surface());
    int worstEdge = 0;
    int worstInside = 0;
    for (int y = 0; y < 180; ++y) {
      for (int x = 0; x < 300; ++x) {
        const Pixel a = rendered.at(x, y);
        const Pixel b = direct.at(x, y);
        if (a.alpha == 255 && b.alpha == 255) {
          worstInside = std::max({worstInside, std::abs(a.red - b.red), std::abs(a.green - b.green),
                                  std::abs(a.blue - b.blue)});
        } else {
          worstEdge = std::max(worstEdge, std::abs(a.alpha - b.alpha));
        }
      }
    }
    EXPECT_LE(worstInside, 2);
    // The fill may land up to a sixteenth of a pixel from where it was asked to.
    EXPECT_LE(worstEdge, 24);
  }
}

// A large fill leaves out what later opaque fills will surely cover. Painted in one list it must
// look exactly as when it is painted alone first (nothing after it to look at) and the rest over
// it, whatever surrounds the later fills.
TEST(RendererTest, AFillBeneathLaterFillsLooksAsIfPaintedWhole) {
  const Size window{100, 120};
  const FillCommand background = fill({{0, 0}, window}, Color::rgb(0.1, 0.2, 0.7));
  const ShapeOutline rounded{ShapeOutline::Kind::roundedRectangle, 12, CornerStyle::continuous};
  const FillCommand card{{{10.3, 20.6}, {70.2, 50.5}}, rounded, Color::rgb(0.9, 0.8, 0.1)};
  const FillCommand inner{{{20, 30}, {40, 20}}, rectangle, Color::rgb(0.2, 0.9, 0.3)};
  const struct {
    const char* later;
    std::vector<DisplayCommand> commands;
  } cases[] = {
      {"an opaque card", {card}},
      {"a card and an opaque tile on it", {card, inner}},
      {"a card reaching out of the window",
       {FillCommand{{{-20, 90}, {150, 60}}, rectangle, Color::white()}}},
      {"a translucent card", {FillCommand{card.rect, rounded, Color{0.9, 0.8, 0.1, 0.5}}}},
      {"a card in a narrower clip",
       {PushClipCommand{{{30, 10}, {25.5, 100}}, {}}, card, PopClipCommand{}}},
      {"a card in a rounded clip",
       {PushClipCommand{{{25, 30}, {30, 30}}, {ShapeOutline::Kind::capsule}}, card,
        PopClipCommand{}}},
      {"a card in an opacity group", {PushOpacityCommand{0.5}, card, PopOpacityCommand{}}},
      {"a card scaled down", {PushScaleCommand{{50, 60}, 0.5}, card, PopScaleCommand{}}},
      {"a card casting a shadow",
       {PushShadowCommand{card.rect, Color{0, 0, 0, 0.4}, 6, {0, 4}}, card, PopShadowCommand{}}},
      {"a clip closed before the card",
       {PushClipCommand{{{0, 0}, {20, 20}}, {}}, PopClipCommand{}, card}},
  };
  constexpr double scale = 3;
  for (const auto& c : cases) {
    RenderCanvas inOneList(300, 360);
    std::vector<DisplayCommand> all{background};
    all.insert(all.end(), c.commands.begin(), c.commands.end());
    inOneList.render({window, Color::clear(), all}, scale);
    RenderCanvas inPieces(300, 360);
    inPieces.render({window, Color::clear(), {background}}, scale);
    inPieces.render({window, Color::clear(), c.commands}, scale);
    const auto difference = testsupport::firstDifference(inOneList.surface(), inPieces.surface());
    EXPECT_FALSE(difference) << c.later << ": " << *difference;
  }
}

TEST(RendererTest, OpacityCompositesItsContentAsOneLayer) {
  RenderCanvas canvas(40, 20);
  canvas.render({{40, 20},
                 Color::clear(),
                 {PushOpacityCommand{0.5}, fill({{0, 0}, {30, 20}}, Color::rgb(1, 0, 0)),
                  fill({{10, 0}, {30, 20}}, Color::rgb(1, 0, 0)), PopOpacityCommand{}}},
                1);
  // Where the two fills overlap the layer is still half transparent, not three quarters.
  EXPECT_NEAR(canvas.at(5, 10).alpha, 128, 1);
  EXPECT_NEAR(canvas.at(20, 10).alpha, 128, 1);
  EXPECT_NEAR(canvas.at(35, 10).alpha, 128, 1);
  EXPECT_EQ(canvas.at(20, 10).red, 255);
}

TEST(RendererTest, NestedOpacitiesMultiplyAndZeroDrawsNothing) {
  RenderCanvas canvas(20, 20);
  canvas.render(
      {{20, 20},
       Color::clear(),
       {PushOpacityCommand{0.5}, PushOpacityCommand{0.5}, fill({{0, 0}, {10, 20}}, Color::black()),
        PopOpacityCommand{}, PopOpacityCommand{}, PushOpacityCommand{0},
        fill({{10, 0}, {10, 20}}, Color::black()), PopOpacityCommand{}}},
      1);
  EXPECT_NEAR(canvas.at(5, 10).alpha, 64, 1);
  EXPECT_EQ(canvas.at(15, 10).alpha, 0);
}

TEST(RendererTest, ScaleGrowsItsContentAboutTheAnchorUntilPopped) {
  RenderCanvas canvas(40, 40);
  canvas.render({{40, 40},
                 Color::clear(),
                 {PushScaleCommand{{20, 20}, 2}, fill({{15, 15}, {10, 10}}, Color::black()),
                  PopScaleCommand{}, fill({{0, 0}, {4, 4}}, Color::black())}},
                1);
  // The 10-point square about (20, 20) covers 10...30 at twice its size.
  EXPECT_EQ(canvas.at(11, 11).alpha, 255);
  EXPECT_EQ(canvas.at(28, 28).alpha, 255);
  EXPECT_EQ(canvas.at(9, 20).alpha, 0);
  EXPECT_EQ(canvas.at(31, 20).alpha, 0);
  // After the pop, points are points again.
  EXPECT_EQ(canvas.at(3, 3).alpha, 255);
  EXPECT_EQ(canvas.at(5, 5).alpha, 0);
}

TEST(RendererTest, ScaleKeepsCullingToWhatBecomesVisible) {
  // Content outside the canvas before scaling down comes into view once scaled.
  RenderCanvas canvas(40, 40);
  canvas.render({{40, 40},
                 Color::clear(),
                 {PushScaleCommand{{0, 0}, 0.5}, fill({{50, 50}, {20, 20}}, Color::black()),
                  PopScaleCommand{}}},
                1);
  EXPECT_EQ(canvas.at(30, 30).alpha, 255);
  EXPECT_EQ(canvas.at(20, 20).alpha, 0);
}

TEST(RendererTest, ClipExcludesEverythingOutsideItUntilPopped) {
  RenderCanvas canvas(60, 20);
  canvas.render({{60, 20},
                 Color::clear(),
                 {PushClipCommand{{{10, 0}, {20, 20}}}, fill({{0, 0}, {60, 20}}, Color::black()),
                  PopClipCommand{}, fill({{40, 0}, {20, 20}}, Color::black())}},
                1);
  EXPECT_EQ(canvas.at(5, 10).alpha, 0);
  EXPECT_EQ(canvas.at(10, 10).alpha, 255);
  EXPECT_EQ(canvas.at(29, 10).alpha, 255);
  EXPECT_EQ(canvas.at(30, 10).alpha, 0);
  EXPECT_EQ(canvas.at(45, 10).alpha, 255);
}

struct ShapedClipCase {
  const char* name;
  Rect rect;
  ShapeOutline shape;
  double scale;
};

class ShapedClip : public ::testing::TestWithParam<ShapedClipCase> {};

// A translucent fill through a clip to an outline must look exactly like the same fill of that
// outline: the corners cut round, and no pixel painted twice (which would darken it).
TEST_P(ShapedClip, LooksLikeAFillOfTheOutline) {
  const ShapedClipCase& c = GetParam();
  const Size size{60, 60};
  const int pixels = static_cast<int>(std::ceil(size.width * c.scale));
  const Color translucent{0, 0, 0, 0.5};
  RenderCanvas clipped(pixels, pixels);
  clipped.render(
      {size,
       Color::clear(),
       {PushClipCommand{c.rect, c.shape}, fill({{0, 0}, size}, translucent), PopClipCommand{}}},
      c.scale);
  RenderCanvas filled(pixels, pixels);
  filled.render({size, Color::clear(), {FillCommand{c.rect, c.shape, translucent}}}, c.scale);
  int worst = 0;
  for (int y = 0; y < pixels; ++y) {
    for (int x = 0; x < pixels; ++x) {
      worst = std::max(worst, std::abs(clipped.at(x, y).alpha - filled.at(x, y).alpha));
    }
  }
  EXPECT_LE(worst, 2);
  // The rectangle's own corner lies outside the outline; its middle inside.
  const auto at = [&](double x, double y) {
    return clipped.at(static_cast<int>(x * c.scale), static_cast<int>(y * c.scale)).alpha;
  };
  EXPECT_EQ(at(c.rect.minX(), c.rect.minY()), 0);
  EXPECT_NEAR(at(c.rect.midX(), c.rect.midY()), 128, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapedClip,
    ::testing::Values(
        ShapedClipCase{"continuous_on_whole_points",
                       {{5, 5}, {50, 50}},
                       {ShapeOutline::Kind::roundedRectangle, 10, CornerStyle::continuous},
                       3},
        // Edges between device pixels: the bands must still meet without a seam.
        ShapedClipCase{"continuous_off_the_pixel_grid",
                       {{4.3, 3.7}, {51.1, 49.9}},
                       {ShapeOutline::Kind::roundedRectangle, 10, CornerStyle::continuous},
                       2.5},
        ShapedClipCase{"circular",
                       {{5, 5}, {50, 40}},
                       {ShapeOutline::Kind::roundedRectangle, 12, CornerStyle::circular},
                       2},
        // Too short for a plain band between the corners.
        ShapedClipCase{"short_capsule", {{5, 20}, {50, 16}}, {ShapeOutline::Kind::capsule}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RendererTest, CullingKeepsAStrokeWhoseLineReachesIntoTheClip) {
  // The stroked frame ends 1 point left of the clip, but its 4-point line reaches 1 point in.
  RenderCanvas canvas(40, 20);
  canvas.render(
      {{40, 20},
       Color::clear(),
       {PushClipCommand{{{20, 0}, {20, 20}}},
        StrokeCommand{{{0, 5}, {19, 10}}, rectangle, Color::black(), 4}, PopClipCommand{}}},
      1);
  EXPECT_EQ(canvas.at(20, 10).alpha, 255);
  EXPECT_EQ(canvas.at(21, 10).alpha, 0);
  EXPECT_EQ(canvas.at(15, 10).alpha, 0);
}

TEST(RendererTest, UnbalancedListsDrawAndLeaveTheContextAsTheyFoundIt) {
  RenderCanvas canvas(40, 20);
  // A stray pop, then a clip and an opacity that are never closed.
  canvas.render({{40, 20},
                 Color::clear(),
                 {PopClipCommand{}, PopShadowCommand{}, PushClipCommand{{{0, 0}, {10, 20}}},
                  PushOpacityCommand{0.5}, fill({{0, 0}, {40, 20}}, Color::black())}},
                1);
  EXPECT_NEAR(canvas.at(5, 10).alpha, 128, 1);
  EXPECT_EQ(canvas.at(15, 10).alpha, 0);
  EXPECT_EQ(cairo_status(canvas.context()), CAIRO_STATUS_SUCCESS);

  // No clip or scale is left behind on the caller's context.
  cairo_rectangle(canvas.context(), 30, 0, 10, 20);
  cairo_set_source_rgb(canvas.context(), 0, 0, 0);
  cairo_fill(canvas.context());
  cairo_surface_flush(canvas.surface());
  EXPECT_EQ(canvas.at(35, 10).alpha, 255);
  EXPECT_EQ(canvas.at(25, 10).alpha, 0);
}

TEST(RendererTest, TextIsDrawnAtItsOriginInItsColour) {
  const std::shared_ptr<const TextLayout> layout = TextEngine::shared().layout(
      "HHHH", Font::system(20, FontWeight::bold), std::nullopt, 0, TextAlignment::leading);
  ASSERT_TRUE(layout);
  const Point origin{30, 10};
  RenderCanvas canvas(160, 60);
  canvas.render({{160, 60}, Color::clear(), {TextCommand{origin, layout, Color::rgb(0, 0, 1)}}}, 1);
  int inked = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Pixel p = canvas.at(x, y);
      if (p.alpha == 0) continue;
      ++inked;
      EXPECT_GE(x, origin.x);
      EXPECT_GE(y, origin.y);
      if (p.alpha == 255) {
        EXPECT_EQ(p.blue, 255);
      }
    }
  }
  EXPECT_GT(inked, 50);
}

}  // namespace
}  // namespace ui
