// Scroll views moving on their own after a finger lets go: flings that slow down at the
// platform's rate, and content that springs back from past an end. Motion runs on the runtime's
// animation clock; without one it completes at once.
#include <algorithm>
#include <cmath>

#include "ui/core/animation_curve.h"
#include "ui/core/scroll_physics.h"
#include "ui/layout/scrollable.h"
#include "ui/runtime/scroll_motion.h"

namespace ui {
namespace {

using Clock = AnimationClock;

std::chrono::milliseconds springBackDuration() {
  return AnimationCurve::presentationSpring().duration();
}

// Where a motion leaves the content once it has run its course.
double restingScrollOffset(const ScrollMotion& motion, const ScrollTravel& travel) {
  if (motion.phase == ScrollMotion::Phase::springBack) return motion.edge;
  return std::clamp(motion.from + scrolling::flingDistance(motion.velocity), 0.0, travel.limit);
}

// Moves `scroll` to where `motion` has it at `elapsed`. A fling that reaches an end turns into a
// spring back there, keeping the speed it arrived with. Returns false once the motion is over.
bool placeScrollMotion(ScrollMotion& motion, Scrollable& scroll, Clock::TimePoint now) {
  const ScrollTravel travel = scroll.travel();
  if (motion.phase == ScrollMotion::Phase::fling) {
    const auto elapsed = now - motion.start;
    const double offset = motion.from + scrolling::flingTravel(motion.velocity, elapsed);
    if (offset >= 0 && offset <= travel.limit) {
      if (elapsed >= scrolling::flingDuration(motion.velocity)) {
        scroll.moveTo(restingScrollOffset(motion, travel), 0);
        return false;
      }
      scroll.moveTo(offset, 0);
      return true;
    }
    const double edge = offset < 0 ? 0 : travel.limit;
    const auto reached = scrolling::flingTimeToTravel(motion.velocity, edge - motion.from);
    if (!reached) {
      // The content shrank under the fling so that it started past the end it now has.
      scroll.moveTo(edge, 0);
      return false;
    }
    // The stretch grows at the fling's speed where it meets the end; the pull behind it moves
    // faster by the rubber band's ratio.
    const double arriving = scrolling::flingVelocity(motion.velocity, *reached);
    motion = {.phase = ScrollMotion::Phase::springBack,
              .start = motion.start + *reached,
              .from = 0,
              .velocity = arriving / scrolling::rubberBandStiffness,
              .edge = edge};
  }
  const auto elapsed = now - motion.start;
  if (elapsed >= springBackDuration()) {
    scroll.moveTo(motion.edge, 0);
    return false;
  }
  const double pull = AnimationCurve::springDisplacement(springBackDuration(), motion.from,
                                                         motion.velocity, elapsed);
  scroll.moveTo(motion.edge, scrolling::rubberBand(pull, travel.length));
  return true;
}

}  // namespace

bool ScrollMotions::release(Element& scrollView, double velocity) {
  const Identity id = scrollView.id();
  motions_.erase(id);
  Scrollable& scroll = *scrollView.scrollable();
  const ScrollTravel travel = scroll.travel();
  ScrollMotion motion;
  if (travel.stretch != 0) {
    // Let go past an end: spring back to it, carried on a little by the finger's speed.
    const double edge = travel.stretch < 0 ? 0 : travel.limit;
    motion = {.phase = ScrollMotion::Phase::springBack,
              .from = scrolling::rubberBandPull(travel.stretch, travel.length),
              .velocity = velocity,
              .edge = edge};
  } else if (std::abs(velocity) >= scrolling::minimumFlingVelocity) {
    motion = {.phase = ScrollMotion::Phase::fling,
              .from = std::clamp(travel.offset, 0.0, travel.limit),
              .velocity = velocity};
  } else {
    return false;
  }
  if (clock_ == nullptr) {
    scroll.moveTo(restingScrollOffset(motion, travel), 0);
  } else {
    motion.start = clock_->now();
    motions_.insert_or_assign(id, motion);
  }
  return true;
}

bool ScrollMotions::advance(AnimationClock::TimePoint now, const Finder& find) {
  if (motions_.empty()) return false;
  for (auto it = motions_.begin(); it != motions_.end();) {
    Element* element = find(it->first);
    if (element == nullptr || !placeScrollMotion(it->second, *element->scrollable(), now)) {
      it = motions_.erase(it);
    } else {
      ++it;
    }
  }
  return true;
}

bool ScrollMotions::finish(const Finder& find) {
  for (auto& [id, motion] : motions_) {
    if (Element* element = find(id)) {
      Scrollable& scroll = *element->scrollable();
      scroll.moveTo(restingScrollOffset(motion, scroll.travel()), 0);
    }
  }
  const bool moved = !motions_.empty();
  motions_.clear();
  return moved;
}

std::optional<Identity> ScrollMotions::catchAt(Element& root, Point point) {
  std::optional<Identity> caught;
  for (auto it = motions_.begin(); it != motions_.end();) {
    Element* element = findScrollable(root, it->first);
    if (element != nullptr && element->frame().contains(point)) {
      caught = it->first;
      it = motions_.erase(it);
    } else {
      ++it;
    }
  }
  return caught;
}

}  // namespace ui
