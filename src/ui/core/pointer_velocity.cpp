#include "ui/core/pointer_velocity.h"

namespace ui {
namespace {

// Two samples closer than this give a speed dominated by rounding of event times.
constexpr std::chrono::milliseconds shortestSpan{4};

}  // namespace

void PointerVelocity::add(Point point, TimePoint at) {
  samples_.push_back({point, at});
  // Keep one sample older than the window: nothing older can matter again.
  while (samples_.size() > 2 && at - samples_[1].time > window) samples_.pop_front();
}

Point PointerVelocity::at(TimePoint at) const {
  const Sample* first = nullptr;
  const Sample* last = nullptr;
  for (const Sample& sample : samples_) {
    if (sample.time > at || at - sample.time > window) continue;
    if (first == nullptr) first = &sample;
    last = &sample;
  }
  // A finger that rested before lifting sent no moves for a while: only its release is recent.
  if (first == nullptr || last == first) return {};
  const auto span = last->time - first->time;
  if (span < shortestSpan) return {};
  const double seconds = std::chrono::duration<double>(span).count();
  return {(last->point.x - first->point.x) / seconds, (last->point.y - first->point.y) / seconds};
}

}  // namespace ui
