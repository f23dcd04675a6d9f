#include "ui/core/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// ωt at which a critically damped spring has a thousandth of its way left:
// (1 + ωt)·e^(−ωt) = 0.001.
constexpr double springSettleProduct = 9.233413476451585;

double bezier(double u, double p1, double p2) {
  const double v = 1 - u;
  return 3 * p1 * u * v * v + 3 * p2 * u * u * v + u * u * u;
}

// y of the ease in/out curve at x: its x is monotonic in the curve parameter, so bisection finds
// the parameter to well under a thousandth of a point on any screen.
double easeInOutAt(double x) {
  double low = 0;
  double high = 1;
  for (int i = 0; i < 40; ++i) {
    const double middle = (low + high) / 2;
    (bezier(middle, 0.42, 0.58) < x ? low : high) = middle;
  }
  return bezier((low + high) / 2, 0, 1);
}

}  // namespace

AnimationCurve AnimationCurve::spring(std::chrono::milliseconds settle) {
  return {Kind::spring, settle};
}

AnimationCurve AnimationCurve::easeInOut(std::chrono::milliseconds duration) {
  return {Kind::easeInOut, duration};
}

double AnimationCurve::springDisplacement(std::chrono::milliseconds settle, double from,
                                          double velocity, std::chrono::nanoseconds elapsed) {
  if (elapsed >= settle || settle.count() <= 0) return 0;
  if (elapsed.count() <= 0) return from;
  const double omega = springSettleProduct / std::chrono::duration<double>(settle).count();
  const double t = std::chrono::duration<double>(elapsed).count();
  // x(t) = (x0 + (v0 + ωx0)·t)·e^(−ωt): the critically damped solution through x0 with speed v0.
  return (from + (velocity + omega * from) * t) * std::exp(-omega * t);
}

double AnimationCurve::value(std::chrono::nanoseconds elapsed) const {
  if (elapsed >= duration_ || duration_.count() <= 0) return 1;
  if (elapsed.count() <= 0) return 0;
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const double total = std::chrono::duration<double>(duration_).count();
  switch (kind_) {
    case Kind::spring: {
      const double omegaT = springSettleProduct / total * seconds;
      return 1 - (1 + omegaT) * std::exp(-omegaT);
    }
    case Kind::easeInOut:
      return easeInOutAt(seconds / total);
  }
  return 1;
}

}  // namespace ui
