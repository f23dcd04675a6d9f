#include "ui/host/pointer_input.h"

#include <SDL.h>

#include <algorithm>

#include "ui/runtime/runtime.h"

namespace ui {
namespace {

// An event older than this when handled (the host was busy) is dated this old: its speed is
// then as good as lost anyway.
constexpr std::uint32_t oldestEventMs = 1000;

Point mousePoint(int x, int y, double pixelsPerPoint) {
  return {static_cast<double>(x) / pixelsPerPoint, static_cast<double>(y) / pixelsPerPoint};
}

// Finger positions come as shares of the window's size.
Point fingerPoint(const SDL_TouchFingerEvent& finger, Size window) {
  return {static_cast<double>(finger.x) * window.width,
          static_cast<double>(finger.y) * window.height};
}

}  // namespace

std::optional<PointerEvent> PointerInput::translate(const SDL_Event& event, Size window) {
  using Phase = PointerEvent::Phase;
  const std::uint32_t at = event.common.timestamp;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& button = event.button;
      if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
        return std::nullopt;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (source_ != Source::none) return std::nullopt;
        source_ = Source::mouse;
        return PointerEvent{Phase::down, mousePoint(button.x, button.y, pixelsPerPoint_), at};
      }
      if (source_ != Source::mouse) return std::nullopt;
      source_ = Source::none;
      return PointerEvent{Phase::up, mousePoint(button.x, button.y, pixelsPerPoint_), at};
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& motion = event.motion;
      if (motion.which == SDL_TOUCH_MOUSEID || source_ != Source::mouse ||
          (motion.state & SDL_BUTTON_LMASK) == 0) {
        return std::nullopt;
      }
      return PointerEvent{Phase::moved, mousePoint(motion.x, motion.y, pixelsPerPoint_), at};
    }
    case SDL_FINGERDOWN: {
      if (source_ != Source::none) return std::nullopt;
      source_ = Source::finger;
      finger_ = event.tfinger.fingerId;
      touch_ = event.tfinger.touchId;
      return PointerEvent{Phase::down, fingerPoint(event.tfinger, window), at};
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (source_ != Source::finger || event.tfinger.fingerId != finger_ ||
          event.tfinger.touchId != touch_) {
        return std::nullopt;
      }
      if (event.type == SDL_FINGERMOTION) {
        return PointerEvent{Phase::moved, fingerPoint(event.tfinger, window), at};
      }
      source_ = Source::none;
      return PointerEvent{Phase::up, fingerPoint(event.tfinger, window), at};
    }
    default:
      return std::nullopt;
  }
}

void PointerInput::deliver(const SDL_Event& event, Size window, Runtime& runtime,
                           AnimationClock::TimePoint now, std::uint32_t ticks) {
  const std::optional<PointerEvent> pointer = translate(event, window);
  if (!pointer) return;
  // Unsigned subtraction stays right across SDL's 49-day wrap of its millisecond count.
  const std::uint32_t age = std::min(ticks - pointer->timestamp, oldestEventMs);
  const AnimationClock::TimePoint at = now - std::chrono::milliseconds(age);
  switch (pointer->phase) {
    case PointerEvent::Phase::down:
      runtime.pointerDown(pointer->point, at);
      break;
    case PointerEvent::Phase::moved:
      runtime.pointerMoved(pointer->point, at);
      break;
    case PointerEvent::Phase::up:
      runtime.pointerUp(pointer->point, at);
      break;
  }
}

void PointerInput::cancelTouches(Runtime& runtime) {
  if (source_ != Source::finger) return;
  source_ = Source::none;
  runtime.pointerCancel();
}

}  // namespace ui
