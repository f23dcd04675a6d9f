#pragma once

#include "ui/runtime/animation_clock.h"

namespace ui {

// A scroll view moving on its own after a finger let it go: a fling slowing down, or content
// springing back from past an end (a fling that reaches an end becomes one).
struct ScrollMotion {
  enum class Phase { fling, springBack };
  Phase phase = Phase::fling;
  AnimationClock::TimePoint start;
  // A fling: the offset and speed (points per second) at release. Springing back: the pull past
  // `edge` and its speed.
  double from = 0;
  double velocity = 0;
  double edge = 0;
};

}  // namespace ui
