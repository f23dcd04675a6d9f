#include "ui/runtime/pointer_router.h"

#include <cmath>

#include "ui/core/animation_curve.h"
#include "ui/core/system_metrics.h"

namespace ui {
namespace {

AnimationCurve pressFadeCurve() {
  return AnimationCurve::easeInOut(
      std::chrono::milliseconds(metrics::pressReleaseFadeMilliseconds));
}

}  // namespace

PointerRouter::PointerRouter(std::function<void()> repaint) : repaint_(std::move(repaint)) {}

PointerRouter::~PointerRouter() = default;

void PointerRouter::setAnimationClock(const AnimationClock* clock) {
  clock_ = clock;
  if (clock_ == nullptr) released_.reset();
}

void PointerRouter::down(Point point, Time at, const Touch& touch) {
  session_ = std::make_unique<PointerSession>();
  session_->start = session_->last = point;
  session_->layer = touch.layer;
  if (at) session_->velocity.add(point, *at);
  if (!touch.insideLayer) {
    session_->mode = PointerMode::outside;
    return;
  }
  session_->scrollView = touch.scrollView;
  // A touch that stops a moving list only holds it, as on the phone: what lies under the finger
  // was moving too, so it was not what the person aimed at.
  session_->caught = touch.caught;
  if (session_->caught || !touch.hit) return;
  // The highlight is read as the control paints: a press repaints without rebuilding.
  pressed_ = touch.hit;
  repaint_();
}

PointerRouter::Move PointerRouter::move(Point point, Time at,
                                        const std::function<Scrollable*(Identity)>& scrollable,
                                        bool sheetResists) {
  if (!session_) return {};
  if (at) session_->velocity.add(point, *at);
  const Point delta = point - session_->last;
  session_->last = point;
  const Point total = point - session_->start;
  if (session_->mode == PointerMode::undecided &&
      std::hypot(total.x, total.y) > metrics::dragSlop) {
    // Decide once what this drag moves: a scroll view that can move that way, else the sheet.
    const bool vertical = std::abs(total.y) >= std::abs(total.x);
    Scrollable* scroll = session_->scrollView ? scrollable(*session_->scrollView) : nullptr;
    if (scroll != nullptr && scroll->canScroll(total)) {
      session_->mode = PointerMode::scroll;
    } else if (session_->layer == LayerKind::sheet && vertical) {
      session_->mode = PointerMode::sheetDrag;
    } else if (scroll != nullptr) {
      session_->mode = PointerMode::scroll;
    }
    if (pressed_) {
      releasePress();
      repaint_();
    }
  }
  Move result{session_->mode, delta, 0};
  if (session_->mode == PointerMode::sheetDrag) {
    const double dy = point.y - session_->start.y;
    // Downward drags follow the finger; a sheet that refuses dismissal only gives a little.
    result.sheetDrag = dy < 0         ? -std::sqrt(-dy)
                       : sheetResists ? std::sqrt(dy) * metrics::resistedDragGain
                                      : dy;
  }
  return result;
}

std::optional<PointerRouter::Release> PointerRouter::up(Time at) {
  if (!session_) return std::nullopt;
  const std::unique_ptr<PointerSession> session = std::move(session_);
  Release release;
  release.mode = session->mode;
  release.start = session->start;
  release.fingerSpeed = at ? session->velocity.at(*at) : Point{};
  release.scrollView = session->scrollView;
  release.caught = session->caught;
  release.pressed = pressed_;
  releasePress();
  // The release only repaints; whatever the tap changes marks itself.
  repaint_();
  return release;
}

void PointerRouter::releasePress() {
  if (pressed_ && clock_ != nullptr) released_ = ReleasedPress{*pressed_, clock_->now()};
  pressed_.reset();
}

double PointerRouter::pressHighlight(Identity id) const {
  if (isPressed(id)) return 1;
  if (!released_ || released_->id != id || clock_ == nullptr) return 0;
  return 1 - pressFadeCurve().value(clock_->now() - released_->start);
}

bool PointerRouter::advance(AnimationClock::TimePoint now) {
  if (!released_) return false;
  // The control's paint reads the fade.
  if (now - released_->start >= pressFadeCurve().duration()) released_.reset();
  return true;
}

}  // namespace ui
