#pragma once

#include <chrono>

namespace ui {

// The time every animation of a runtime reads. One clock per runtime, so everything that moves
// in a frame moves to the same instant.
class AnimationClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~AnimationClock() = default;
  virtual TimePoint now() const = 0;
};

// The machine's monotonic clock: for windows.
class SystemAnimationClock final : public AnimationClock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

// A clock that stands still until advanced: for tests and previews that look at a given instant.
class ManualAnimationClock final : public AnimationClock {
 public:
  TimePoint now() const override { return now_; }
  void advance(std::chrono::nanoseconds by) { now_ += by; }

 private:
  TimePoint now_{};
};

}  // namespace ui
