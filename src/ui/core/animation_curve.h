#pragma once

#include <chrono>

namespace ui {

// How far an animation has come, from 0 (where it started) to 1 (where it rests), after `elapsed`
// of its run. Every curve reaches exactly 1 at its duration and stays there.
class AnimationCurve {
 public:
  // The platform's default presentation spring: critically damped (no overshoot), settled within
  // half a second.
  static AnimationCurve presentationSpring() { return spring(std::chrono::milliseconds(500)); }
  // A critically damped spring whose remaining distance is a thousandth of the whole at
  // `settle`; from there it rests, a jump too small to see.
  static AnimationCurve spring(std::chrono::milliseconds settle);
  // The ease in/out timing curve (a cubic Bézier through (0.42, 0) and (0.58, 1)) over `duration`.
  static AnimationCurve easeInOut(std::chrono::milliseconds duration);

  double value(std::chrono::nanoseconds elapsed) const;
  // Where a critically damped spring that settles within `settle` stands after `elapsed`, having
  // been let go `from` its rest (0) at `velocity` (units per second). Let go at rest with some
  // speed it swings out and comes back without overshooting; from `settle` on it is exactly at
  // rest.
  static double springDisplacement(std::chrono::milliseconds settle, double from, double velocity,
                                   std::chrono::nanoseconds elapsed);
  std::chrono::milliseconds duration() const { return duration_; }

 private:
  enum class Kind { spring, easeInOut };
  AnimationCurve(Kind kind, std::chrono::milliseconds duration)
      : kind_(kind), duration_(duration) {}

  Kind kind_;
  std::chrono::milliseconds duration_;
};

}  // namespace ui
