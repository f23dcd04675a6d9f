#include "ui/render/smooth_corner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr double radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

}  // namespace

SmoothCorner smoothCorner(double radius, double smoothing, double budget) {
  // NaN and negative inputs fall through to a sharp corner.
  if (!(budget > 0) || !(radius > 0)) return {};
  SmoothCorner corner;
  corner.radius = std::min(radius, budget);
  corner.smoothing = std::isfinite(smoothing) ? std::clamp(smoothing, 0.0, 1.0) : 0.0;
  // Figma's p = (1 + smoothing) * q, where q = radius for a right angle.
  if ((1 + corner.smoothing) * corner.radius > budget) {
    corner.smoothing = std::max(0.0, budget / corner.radius - 1);
  }
  const double r = corner.radius;
  const double s = corner.smoothing;
  corner.extent = std::min((1 + s) * r, budget);

  // The arc keeps 90 * (1 - s) degrees in the middle; each bezier turns the remaining 45 * s.
  const double arcMeasure = 90 * (1 - s);
  corner.arcSpan = std::sin(radians(arcMeasure / 2)) * r * std::numbers::sqrt2;
  const double angleAlpha = (90 - arcMeasure) / 2;
  const double controlDistance = r * std::tan(radians(angleAlpha / 2));
  const double angleBeta = 45 * s;
  corner.c = controlDistance * std::cos(radians(angleBeta));
  corner.d = corner.c * std::tan(radians(angleBeta));
  corner.b = std::max(0.0, (corner.extent - corner.arcSpan - corner.c - corner.d) / 3);
  corner.a = 2 * corner.b;
  return corner;
}

}  // namespace ui
