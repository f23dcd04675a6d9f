#pragma once

#include <cstdint>
#include <optional>

#include "ui/core/geometry.h"
#include "ui/runtime/animation_clock.h"

union SDL_Event;

namespace ui {

class Runtime;

// One pointer as the runtime sees it: the primary mouse button or one finger on a touch screen,
// from down to up, in window points.
struct PointerEvent {
  enum class Phase { down, moved, up };
  Phase phase = Phase::down;
  Point point;
  // When it happened, in SDL's milliseconds since start.
  std::uint32_t timestamp = 0;
};

// Turns SDL's mouse and finger events into one pointer, so a tap, a drag and a fling behave the
// same by mouse and by touch, and nothing counts twice:
// - the mouse events SDL makes up from touches (coming from SDL_TOUCH_MOUSEID) are dropped, the
//   finger events themselves being handled;
// - only the primary mouse button, and motion while it is held, count;
// - while one finger or the mouse button is down, other fingers and the other device are ignored
//   until it lifts.
class PointerInput {
 public:
  // The pointer event `event` makes in a window of `window` points, or nothing.
  std::optional<PointerEvent> translate(const SDL_Event& event, Size window);
  // Where the window's coordinates are pixels (a scaled X11 desktop), how many make a point:
  // mouse positions are divided by it. Touch positions arrive as shares of the window.
  void setPixelsPerPoint(double pixelsPerPoint) { pixelsPerPoint_ = pixelsPerPoint; }
  // Translates `event` and hands it to `runtime`, dated on the animation clock's timeline by how
  // long ago SDL received it (`now` on that clock and SDL's `ticks` now are the same instant).
  void deliver(const SDL_Event& event, Size window, Runtime& runtime, AnimationClock::TimePoint now,
               std::uint32_t ticks);
  // The system took every touch for a gesture of its own: a finger's gesture ends without acting
  // (Runtime::pointerCancel); the mouse's goes on.
  void cancelTouches(Runtime& runtime);

 private:
  enum class Source { none, mouse, finger };
  Source source_ = Source::none;
  std::int64_t finger_ = 0;
  std::int64_t touch_ = 0;
  double pixelsPerPoint_ = 1;
};

}  // namespace ui
