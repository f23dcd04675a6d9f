#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "ui/core/geometry.h"
#include "ui/layout/identity.h"
#include "ui/layout/scrollable.h"
#include "ui/runtime/animation_clock.h"
#include "ui/runtime/layer.h"
#include "ui/runtime/pointer_session.h"

namespace ui {

// One pointer from down to up, and the press it makes: which control is pressed, whether a drag
// past the slop turns the touch into a scroll or a sheet drag (and lets the press go), how far a
// dragged sheet follows the finger, and the press highlight fading once the finger lifts. It
// decides what a gesture is; the runtime acts on the decision. `repaint` is called whenever the
// pressed control's highlight changes. Main thread only.
class PointerRouter {
 public:
  using Time = std::optional<AnimationClock::TimePoint>;

  explicit PointerRouter(std::function<void()> repaint);
  ~PointerRouter();
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  // The press fades out on `clock`; without one it ends at once.
  void setAnimationClock(const AnimationClock* clock);

  // Where a finger went down, as the top layer sees it.
  struct Touch {
    LayerKind layer = LayerKind::content;
    bool insideLayer = true;
    // The innermost scroll view under the finger, and the one whose motion the touch stopped.
    std::optional<Identity> scrollView;
    std::optional<Identity> caught;
    // The control under the finger; a touch that caught a moving scroll view presses nothing.
    std::optional<Identity> hit;
  };
  void down(Point point, Time at, const Touch& touch);

  // What a move does, once decided.
  struct Move {
    PointerMode mode = PointerMode::undecided;
    // The finger's movement since the last event (a scroll moves its content the other way).
    Point delta;
    // How far the top sheet follows the finger: all the way down, a little up, and only a little
    // down where the sheet refuses to be dismissed (`sheetResists`).
    double sheetDrag = 0;
  };
  // `scrollable` finds the scroll view the touch started on, when the slop is passed.
  Move move(Point point, Time at, const std::function<Scrollable*(Identity)>& scrollable,
            bool sheetResists);

  // What the gesture was, when the finger lifted.
  struct Release {
    PointerMode mode = PointerMode::undecided;
    Point start;
    // The finger's speed as it lifted, in points per second.
    Point fingerSpeed;
    std::optional<Identity> scrollView;
    std::optional<Identity> caught;
    // The control pressed until the finger lifted: a tap when the release lands on it.
    std::optional<Identity> pressed;
    bool taps(std::optional<Identity> hit) const {
      return mode == PointerMode::undecided && !caught && pressed && hit == pressed;
    }
  };
  // Ends the gesture (whoever routes it moves the finger to where it lifted first); nothing when
  // no finger was down.
  std::optional<Release> up(Time at);

  bool isDown() const { return session_ != nullptr; }
  PointerMode mode() const { return session_ ? session_->mode : PointerMode::undecided; }
  std::optional<Identity> scrollView() const {
    return session_ ? session_->scrollView : std::nullopt;
  }

  bool isPressed(Identity id) const { return pressed_ && *pressed_ == id; }
  // 1 while pressed, then fading to 0 after the finger lifted or slid into a drag.
  double pressHighlight(Identity id) const;
  // Whether a released press is still fading.
  bool isFading() const { return released_.has_value(); }
  // Moves the fade to `now`; returns whether the highlight changed.
  bool advance(AnimationClock::TimePoint now);
  // Ends the fade at once.
  void finishFading() { released_.reset(); }

 private:
  void releasePress();

  struct ReleasedPress {
    Identity id;
    AnimationClock::TimePoint start;
  };
  std::function<void()> repaint_;
  const AnimationClock* clock_ = nullptr;
  std::unique_ptr<PointerSession> session_;
  std::optional<Identity> pressed_;
  std::optional<ReleasedPress> released_;
};

}  // namespace ui
