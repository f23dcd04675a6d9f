#include "ui/core/scroll_physics.h"

#include <algorithm>
#include <cmath>

namespace ui::scrolling {
namespace {

// Speed decays as k^t (t in milliseconds), so travel is v·(1 − k^t)/(−ln k) and the whole is
// v/(−ln k): about half a second's worth of the release speed.
const double decayPerMillisecond = -std::log(decelerationPerMillisecond);

double milliseconds(std::chrono::nanoseconds elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

}  // namespace

double flingDistance(double velocity) {
  return velocity / 1000 / decayPerMillisecond;
}

double flingTravel(double velocity, std::chrono::nanoseconds elapsed) {
  if (elapsed.count() <= 0) return 0;
  return flingDistance(velocity) * -std::expm1(-decayPerMillisecond * milliseconds(elapsed));
}

double flingVelocity(double velocity, std::chrono::nanoseconds elapsed) {
  if (elapsed.count() <= 0) return velocity;
  return velocity * std::exp(-decayPerMillisecond * milliseconds(elapsed));
}

std::chrono::nanoseconds flingDuration(double velocity) {
  const double whole = std::abs(flingDistance(velocity));
  if (whole <= flingRestDistance) return std::chrono::nanoseconds(0);
  const double ms = std::log(whole / flingRestDistance) / decayPerMillisecond;
  return std::chrono::nanoseconds(static_cast<long long>(std::ceil(ms * 1e6)));
}

std::optional<std::chrono::nanoseconds> flingTimeToTravel(double velocity, double distance) {
  const double whole = flingDistance(velocity);
  if (whole == 0 || distance / whole < 0 || std::abs(distance) >= std::abs(whole)) {
    return std::nullopt;
  }
  const double ms = -std::log1p(-distance / whole) / decayPerMillisecond;
  return std::chrono::nanoseconds(static_cast<long long>(ms * 1e6));
}

double rubberBand(double pull, double length) {
  if (!(length > 0)) return 0;
  const double magnitude = std::abs(pull);
  const double shown =
      magnitude * rubberBandStiffness * length / (magnitude * rubberBandStiffness + length);
  return std::copysign(shown, pull);
}

double rubberBandPull(double stretch, double length) {
  if (!(length > 0)) return 0;
  // A stretch is always less than the view's length; keep just inside it so the pull is finite.
  const double magnitude = std::min(std::abs(stretch), length * 0.999);
  const double pull = magnitude * length / (rubberBandStiffness * (length - magnitude));
  return std::copysign(pull, stretch);
}

}  // namespace ui::scrolling
