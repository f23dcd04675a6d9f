#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "render_test_canvas.h"

namespace ui {
namespace {

using testing::Pixel;
using testing::RenderCanvas;

ShapeOutline rounded(double radius, CornerStyle style) {
  return {ShapeOutline::Kind::roundedRectangle, radius, style};
}
ShapeOutline capsule() {
  return {ShapeOutline::Kind::capsule};
}

// The path's points (on-curve only, or every point of the flattened path).
std::vector<Point> pathPoints(Rect rect, const ShapeOutline& shape, bool flattened) {
  const SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
  const ContextHandle cr(cairo_create(surface.get()));
  cairo_set_tolerance(cr.get(), 0.001);
  appendShapePath(cr.get(), rect, shape);
  cairo_path_t* path = flattened ? cairo_copy_path_flat(cr.get()) : cairo_copy_path(cr.get());
  std::vector<Point> points;
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t* data = &path->data[i];
    switch (data->header.type) {
      case CAIRO_PATH_MOVE_TO:
      case CAIRO_PATH_LINE_TO:
        points.push_back({data[1].point.x, data[1].point.y});
        break;
      case CAIRO_PATH_CURVE_TO:
        points.push_back({data[3].point.x, data[3].point.y});
        break;
      case CAIRO_PATH_CLOSE_PATH:
        break;
    }
  }
  cairo_path_destroy(path);
  return points;
}

RenderCanvas rendered(Size canvas, Rect rect, const ShapeOutline& shape, double scale,
                      Color color = Color::black()) {
  RenderCanvas out(static_cast<int>(std::ceil(canvas.width * scale)),
                   static_cast<int>(std::ceil(canvas.height * scale)));
  out.render({canvas, Color::clear(), {FillCommand{rect, shape, color}}}, scale);
  return out;
}

// Where the straight top edge ends and the corner curve begins, measured from the corner.
struct CornerStartCase {
  Size size;
  ShapeOutline shape;
  double expected;
};

TEST(ShapePathTest, CornerCurveStartsWhereTheSmoothingAndTheSidesAllow) {
  const CornerStartCase cases[] = {
      // (1 + 0.6) * 20: continuous corners start well before the radius.
      {{200, 100}, rounded(20, CornerStyle::continuous), 32},
      {{200, 100}, rounded(20, CornerStyle::circular), 20},
      // 1.6 * 40 would pass the middle of the short side: smoothing shrinks until it fits.
      {{200, 100}, rounded(40, CornerStyle::continuous), 50},
      // The radius itself is clamped to half the shorter side.
      {{200, 100}, rounded(80, CornerStyle::continuous), 50},
      {{22, 42}, rounded(16, CornerStyle::continuous), 11},
      {{200, 100}, capsule(), 50},
  };
  for (const CornerStartCase& c : cases) {
    const Rect rect{{10, 10}, c.size};
    double left = rect.maxX();
    double right = rect.minX();
    for (const Point p : pathPoints(rect, c.shape, false)) {
      if (std::abs(p.y - rect.minY()) > 1e-9) continue;
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
    SCOPED_TRACE(::testing::Message()
                 << c.size.width << "x" << c.size.height << " radius " << c.shape.cornerRadius);
    EXPECT_NEAR(left - rect.minX(), c.expected, 1e-9);
    EXPECT_NEAR(rect.maxX() - right, c.expected, 1e-9);
  }
}

TEST(ShapePathTest, RoundedOutlinesStayInTheirFrameWithoutKinks) {
  const std::vector<std::pair<Rect, ShapeOutline>> cases = {
      {{{3, 5}, {200, 100}}, rounded(20, CornerStyle::continuous)},
      {{{3, 5}, {200, 100}}, rounded(20, CornerStyle::circular)},
      {{{0, 0}, {60, 44}}, rounded(18, CornerStyle::continuous)},
      {{{0, 0}, {44, 60}}, rounded(300, CornerStyle::continuous)},
      {{{1.5, 2.5}, {22, 42}}, rounded(16, CornerStyle::continuous)},
      {{{0, 0}, {80, 30}}, capsule()},
  };
  for (const auto& [rect, shape] : cases) {
    SCOPED_TRACE(::testing::Message()
                 << rect.width() << "x" << rect.height() << " radius " << shape.cornerRadius);
    const std::vector<Point> points = pathPoints(rect, shape, true);
    ASSERT_GT(points.size(), 8u);
    double sharpestTurn = 0;
    std::optional<double> previousHeading;
    for (size_t i = 0; i < points.size(); ++i) {
      const Point p = points[i];
      EXPECT_GE(p.x, rect.minX() - 1e-9);
      EXPECT_LE(p.x, rect.maxX() + 1e-9);
      EXPECT_GE(p.y, rect.minY() - 1e-9);
      EXPECT_LE(p.y, rect.maxY() + 1e-9);
      const Point next = points[(i + 1) % points.size()];
      if (std::hypot(next.x - p.x, next.y - p.y) < 1e-6) continue;
      const double heading = std::atan2(next.y - p.y, next.x - p.x);
      if (previousHeading) {
        double turn = std::abs(heading - *previousHeading);
        turn = std::min(turn, 2 * std::numbers::pi - turn);
        sharpestTurn = std::max(sharpestTurn, turn);
      }
      previousHeading = heading;
    }
    // The flattened outline turns a few degrees per segment; a corner piece joined at the wrong
    // tangent shows as a kink far sharper than that.
    EXPECT_LT(sharpestTurn * 180 / std::numbers::pi, 8);
  }
}

TEST(ShapePathTest, FilledRoundedRectangleHasItsExactColourInsideAndNothingBeyondTheCorner) {
  const Color color = Color::rgb(0.2, 0.4, 0.6);
  const RenderCanvas canvas =
      rendered({220, 120}, {{10, 10}, {200, 100}}, rounded(20, CornerStyle::continuous), 2, color);
  const Pixel centre = canvas.at(220, 120);
  EXPECT_EQ(centre.red, 51);
  EXPECT_EQ(centre.green, 102);
  EXPECT_EQ(centre.blue, 153);
  EXPECT_EQ(centre.alpha, 255);
  // Just inside the middle of each edge, and just outside the frame's corner.
  EXPECT_EQ(canvas.at(220, 20).alpha, 255);
  EXPECT_EQ(canvas.at(20, 120).alpha, 255);
  EXPECT_EQ(canvas.at(419, 120).alpha, 255);
  EXPECT_EQ(canvas.at(220, 219).alpha, 255);
  EXPECT_EQ(canvas.at(21, 21).alpha, 0);
  EXPECT_EQ(canvas.at(418, 218).alpha, 0);
}

TEST(ShapePathTest, ContinuousCornerLeavesTheEdgeEarlierThanACircularOne) {
  const double scale = 3;
  const Rect card{{0, 0}, {200, 100}};
  const RenderCanvas continuous =
      rendered(card.size, card, rounded(20, CornerStyle::continuous), scale);
  const RenderCanvas circular =
      rendered(card.size, card, rounded(20, CornerStyle::circular), scale);
  int onlyCircular = 0;
  int onlyContinuous = 0;
  for (int y = 0; y < 32 * scale; ++y) {
    for (int x = 0; x < 32 * scale; ++x) {
      const int a = continuous.at(x, y).alpha;
      const int b = circular.at(x, y).alpha;
      if (b >= 192 && a <= 64) ++onlyCircular;
      if (a >= 192 && b <= 64) ++onlyContinuous;
    }
  }
  EXPECT_GT(onlyCircular, 0);
  EXPECT_EQ(onlyContinuous, 0);
  // Past both corners the edges are the same straight line.
  for (int x = 32 * scale; x < (200 - 32) * scale; x += 7) {
    EXPECT_EQ(continuous.at(x, 0).alpha, circular.at(x, 0).alpha);
  }
}

TEST(ShapePathTest, ShortBarWithLargeContinuousRadiusIsAFullPill) {
  const double scale = 4;
  const Rect bar{{0, 0}, {22, 42}};
  const RenderCanvas continuous =
      rendered(bar.size, bar, rounded(16, CornerStyle::continuous), scale);
  const RenderCanvas pill = rendered(bar.size, bar, capsule(), scale);
  // Top centre filled, corners empty, sides straight between the two semicircles.
  EXPECT_EQ(continuous.at(44, 2).alpha, 255);
  EXPECT_EQ(continuous.at(0, 84).alpha, 255);
  EXPECT_EQ(continuous.at(87, 84).alpha, 255);
  EXPECT_EQ(continuous.at(4, 4).alpha, 0);
  EXPECT_EQ(continuous.at(83, 163).alpha, 0);
  int worst = 0;
  for (int y = 0; y < continuous.height(); ++y) {
    for (int x = 0; x < continuous.width(); ++x) {
      worst = std::max(worst, std::abs(continuous.at(x, y).alpha - pill.at(x, y).alpha));
    }
  }
  EXPECT_LE(worst, 2);
}

}  // namespace
}  // namespace ui
