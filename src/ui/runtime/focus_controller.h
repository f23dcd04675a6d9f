#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ui/layout/element.h"
#include "ui/layout/environment.h"
#include "ui/layout/identity.h"
#include "ui/runtime/animation_clock.h"
#include "ui/runtime/host_services.h"

namespace ui {

// Keyboard focus: which control has it, whether its ring shows, and the caret's blink in a focused
// field. Focus is read as elements paint, so every change here only repaints: `repaint` is called
// whenever what the focused control draws changes. Main thread only.
class FocusController {
 public:
  FocusController(HostServices& services, std::function<void()> repaint);

  // The blink runs on `clock`; without one the caret always shows.
  void setAnimationClock(const AnimationClock* clock);

  std::optional<Identity> focused() const { return focused_; }
  bool isFocused(Identity id) const { return focused_ && *focused_ == id; }
  bool showsFocusRing(Identity id) const { return ringShown_ && isFocused(id); }
  bool showsCaret(Identity id) const;
  // Whether the focused control is a field being edited (the caret blinks there).
  bool isEditing() const { return focused_.has_value() && editing_; }

  // A field takes focus: text input starts with its keyboard, and the caret shows from now.
  void focusField(Identity id, KeyboardType keyboard);
  // Focus leaves every control.
  void clear();
  // The focused control is not in the frame any more: focus goes without a repaint.
  void forget();
  // Tab or Shift+Tab through `order` (the top layer's controls, in reading order): from nothing,
  // or from a control not in it, to the first (the last, backwards); from a control one along,
  // wrapping at either end. The target shows the ring. Returns it, or null when `order` is empty.
  Element* move(const std::vector<Element*>& order, bool backwards);
  // A pointer went down: the ring that keyboard focus shows goes until the keyboard moves it.
  void hideRing();
  // The field was edited: the caret shows, and blinks again from now.
  void restartBlink();

  // When the caret next shows or hides, while a field is being edited.
  std::optional<AnimationClock::TimePoint> nextBlink() const;
  // Whether the caret showed or hid since the last call: a blink is drawn exactly once.
  bool blinkedSinceLastAsked();

 private:
  HostServices& services_;
  std::function<void()> repaint_;
  const AnimationClock* clock_ = nullptr;
  std::optional<Identity> focused_;
  bool editing_ = false;
  // Focus moved by the keyboard shows a ring until a pointer goes down.
  bool ringShown_ = false;
  AnimationClock::TimePoint blinkStart_{};
  std::optional<bool> caretShownWhenAsked_;
};

}  // namespace ui
