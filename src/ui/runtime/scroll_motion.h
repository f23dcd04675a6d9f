#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include "ui/core/geometry.h"
#include "ui/layout/element.h"
#include "ui/layout/identity.h"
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

// The scroll views moving on their own, by identity. They move on one animation clock; without
// one every motion completes at once. Main thread only.
class ScrollMotions {
 public:
  // The scroll view of the current frame with this identity, or null.
  using Finder = std::function<Element*(Identity)>;

  void setAnimationClock(const AnimationClock* clock) { clock_ = clock; }
  bool isMoving() const { return !motions_.empty(); }

  // The finger let `scrollView` go with the content moving at `velocity` along its axis: it
  // springs back from past an end, flings on, or stays. Returns whether the content moved (now,
  // without a clock) or will move.
  bool release(Element& scrollView, double velocity);
  // Moves every motion to `now`. Returns whether any moved (the tree needs laying out).
  bool advance(AnimationClock::TimePoint now, const Finder& find);
  // Puts every moving scroll view where its motion would come to rest. Returns whether any moved.
  bool finish(const Finder& find);
  void stop(Identity id) { motions_.erase(id); }
  // Stops what moves under `point` among the scroll views under `root`; returns the one stopped.
  std::optional<Identity> catchAt(Element& root, Point point);

 private:
  const AnimationClock* clock_ = nullptr;
  std::unordered_map<Identity, ScrollMotion, IdentityHash> motions_;
};

}  // namespace ui
