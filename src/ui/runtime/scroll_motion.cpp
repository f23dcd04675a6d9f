// Scroll views moving on their own after a finger lets go: flings that slow down at the
// platform's rate, and content that springs back from past an end. Motion runs on the runtime's
// animation clock; without one it completes at once.
#include <algorithm>
#include <cmath>

#include "ui/core/scroll_physics.h"
#include "ui/layout/scrollable.h"
#include "ui/runtime/runtime.h"

namespace ui {
namespace {

using Clock = AnimationClock;

std::chrono::milliseconds springBackDuration() {
  return AnimationCurve::presentationSpring().duration();
}

// Where a motion leaves the content once it has run its course.
double restingOffset(const ScrollMotion& motion, const ScrollTravel& travel) {
  if (motion.phase == ScrollMotion::Phase::springBack) return motion.edge;
  return std::clamp(motion.from + scrolling::flingDistance(motion.velocity), 0.0, travel.limit);
}

// Moves `scroll` to where `motion` has it at `elapsed`. A fling that reaches an end turns into a
// spring back there, keeping the speed it arrived with. Returns false once the motion is over.
bool place(ScrollMotion& motion, Scrollable& scroll, Clock::TimePoint now) {
  const ScrollTravel travel = scroll.travel();
  if (motion.phase == ScrollMotion::Phase::fling) {
    const auto elapsed = now - motion.start;
    const double offset = motion.from + scrolling::flingTravel(motion.velocity, elapsed);
    if (offset >= 0 && offset <= travel.limit) {
      if (elapsed >= scrolling::flingDuration(motion.velocity)) {
        scroll.moveTo(restingOffset(motion, travel), 0);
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

Element* Runtime::findScrollView(Identity id) {
  for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
    if (Element* scroll = findScrollable(*layer->root, id)) return scroll;
  }
  return nullptr;
}

void Runtime::releaseScrollView(Identity id, double velocity) {
  scrolling_.erase(id);
  Element* element = findScrollView(id);
  if (element == nullptr) return;
  Scrollable& scroll = *element->scrollable();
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
    return;
  }
  if (clock_ == nullptr) {
    scroll.moveTo(restingOffset(motion, travel), 0);
  } else {
    motion.start = clock_->now();
    scrolling_.insert_or_assign(id, motion);
  }
  markNeedsLayout();
}

bool Runtime::advanceScrolling(AnimationClock::TimePoint now) {
  if (scrolling_.empty()) return false;
  for (auto it = scrolling_.begin(); it != scrolling_.end();) {
    Element* element = findScrollView(it->first);
    if (element == nullptr || !place(it->second, *element->scrollable(), now)) {
      it = scrolling_.erase(it);
    } else {
      ++it;
    }
  }
  // Lay out again at the new offsets; a lazy stack that scrolls rows into view it has not built
  // asks for a rebuild as it is placed. A frame is being drawn already, so no other is asked for.
  if (!dirty_) layoutDirty_ = true;
  update();
  return true;
}

void Runtime::finishScrolling() {
  for (auto& [id, motion] : scrolling_) {
    if (Element* element = findScrollView(id)) {
      Scrollable& scroll = *element->scrollable();
      scroll.moveTo(restingOffset(motion, scroll.travel()), 0);
    }
  }
  if (!scrolling_.empty() && !dirty_) layoutDirty_ = true;
  scrolling_.clear();
}

std::optional<Identity> Runtime::catchScrollMotion(Point point) {
  Layer* layer = topLayer();
  if (layer == nullptr || scrolling_.empty()) return std::nullopt;
  std::optional<Identity> caught;
  for (auto it = scrolling_.begin(); it != scrolling_.end();) {
    Element* element = findScrollable(*layer->root, it->first);
    if (element != nullptr && element->frame().contains(point)) {
      caught = it->first;
      it = scrolling_.erase(it);
    } else {
      ++it;
    }
  }
  return caught;
}

}  // namespace ui
