#pragma once

#include <chrono>
#include <deque>

#include "ui/core/geometry.h"

namespace ui {

// The speed of a finger (or a held mouse button) as it lets go, from where it was over the last
// moments of the drag: a finger that stopped before lifting has no speed, however fast it moved
// before. Samples must come in time order.
class PointerVelocity {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // Only samples this recent count towards the speed at release.
  static constexpr std::chrono::milliseconds window{100};

  void add(Point point, TimePoint at);
  // Points per second at `at`, from the oldest sample within `window` before it to the newest;
  // zero with fewer than two such samples or when they are too close in time to tell.
  Point at(TimePoint at) const;

 private:
  struct Sample {
    Point point;
    TimePoint time;
  };
  std::deque<Sample> samples_;
};

}  // namespace ui
