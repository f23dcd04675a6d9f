#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "ui/render/renderer.h"
#include "ui/render/smooth_corner.h"

namespace ui {

namespace {

// A corner seen from the path walking clockwise (on screen, y down): `point` is the frame's
// corner, `incoming` the direction along the edge that arrives, `outgoing` along the edge that
// leaves. Local (along, across) = (distance back along the incoming edge, distance along the
// outgoing edge), both measured from the corner point.
struct CornerFrame {
  Point point;
  Point incoming;
  Point outgoing;
  double startAngle;  // of the quarter circle this corner replaces, in radians

  Point at(double along, double across) const {
    return {point.x - incoming.x * along + outgoing.x * across,
            point.y - incoming.y * along + outgoing.y * across};
  }
};

void appendCorner(cairo_t* cr, const CornerFrame& frame, const SmoothCorner& corner) {
  if (corner.radius <= 0) {
    cairo_line_to(cr, frame.point.x, frame.point.y);
    return;
  }
  const double p = corner.extent;
  const double a = corner.a;
  const double b = corner.b;
  const double c = corner.c;
  const double d = corner.d;
  const bool smoothed = corner.smoothing > 0;
  if (smoothed) {
    const Point c1 = frame.at(p - a, 0);
    const Point c2 = frame.at(p - a - b, 0);
    const Point end = frame.at(p - a - b - c, d);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
  }
  const Point centre = frame.at(corner.radius, corner.radius);
  const double turn = corner.smoothing * std::numbers::pi / 4;
  cairo_arc(cr, centre.x, centre.y, corner.radius, frame.startAngle + turn,
            frame.startAngle + std::numbers::pi / 2 - turn);
  if (smoothed) {
    const Point c1 = frame.at(0, p - a - b);
    const Point c2 = frame.at(0, p - a);
    const Point end = frame.at(0, p);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
  }
}

void appendRoundedRect(cairo_t* cr, Rect rect, const SmoothCorner& corner) {
  const double pi = std::numbers::pi;
  const std::array<CornerFrame, 4> corners = {{
      {{rect.maxX(), rect.minY()}, {1, 0}, {0, 1}, -pi / 2},
      {{rect.maxX(), rect.maxY()}, {0, 1}, {-1, 0}, 0},
      {{rect.minX(), rect.maxY()}, {-1, 0}, {0, -1}, pi / 2},
      {{rect.minX(), rect.minY()}, {0, -1}, {1, 0}, pi},
  }};
  const Point start = corners[3].at(0, corner.extent);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, start.x, start.y);
  for (const CornerFrame& frame : corners) {
    const Point edgeEnd = frame.at(corner.extent, 0);
    cairo_line_to(cr, edgeEnd.x, edgeEnd.y);
    appendCorner(cr, frame, corner);
  }
  cairo_close_path(cr);
}

// The corner `shape` has in `rect`; a radius of 0 means square corners.
SmoothCorner cornerOf(Rect rect, const ShapeOutline& shape) {
  const double budget = std::min(rect.width(), rect.height()) / 2;
  switch (shape.kind) {
    case ShapeOutline::Kind::rectangle:
      return {};
    case ShapeOutline::Kind::capsule:
      return smoothCorner(budget, 0, budget);
    case ShapeOutline::Kind::roundedRectangle:
      return smoothCorner(shape.cornerRadius,
                          shape.style == CornerStyle::continuous ? continuousCornerSmoothing : 0.0,
                          budget);
  }
  return {};
}

}  // namespace

void appendShapePath(cairo_t* cr, Rect rect, const ShapeOutline& shape) {
  // Also rejects NaN: a frame without a size has no outline.
  if (!(rect.width() >= 0) || !(rect.height() >= 0)) return;
  const SmoothCorner corner = cornerOf(rect, shape);
  if (corner.radius > 0) return appendRoundedRect(cr, rect, corner);
  cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
}

double cornerReach(Rect rect, const ShapeOutline& shape) {
  if (!(rect.width() >= 0) || !(rect.height() >= 0)) return 0;
  const SmoothCorner corner = cornerOf(rect, shape);
  return corner.radius > 0 ? corner.extent : 0;
}

}  // namespace ui
