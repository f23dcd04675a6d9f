#pragma once

namespace ui {

// One corner of a rounded rectangle, built the way Figma's published "corner smoothing" builds
// it: from the straight edge a cubic bezier eases in, a circular arc of `radius` turns the middle
// of the corner, and a mirrored cubic eases out into the next edge. Curvature grows from zero
// instead of jumping to 1/radius, which is what makes the corner read as continuous.
//
// Lengths are in the corner's own frame, measured from the corner point along either edge (the
// shape is symmetric about the corner's diagonal):
//   the curve leaves the edge at `extent` (Figma's p) from the corner;
//   the first control points sit at extent - a and extent - a - b on the edge;
//   the bezier ends at (extent - a - b - c, d), where the arc begins;
//   the arc spans `arcSpan` along each axis and its centre sits at (radius, radius).
// With smoothing 0 the beziers collapse to points and the corner is a plain quarter circle.
struct SmoothCorner {
  double radius = 0;
  double smoothing = 0;
  double extent = 0;
  double a = 0;
  double b = 0;
  double c = 0;
  double d = 0;
  double arcSpan = 0;
};

// The smoothing that approximates the phone platform's continuous corners.
inline constexpr double continuousCornerSmoothing = 0.6;

// The corner for `radius` and `smoothing` (0...1) when each corner may use at most `budget` along
// each edge (half the shorter side). The radius is clamped to the budget; when the smoothed
// extent (1 + smoothing) * radius would not fit, the smoothing is reduced until it does, down to
// a plain arc.
SmoothCorner smoothCorner(double radius, double smoothing, double budget);

}  // namespace ui
