#include "ui/runtime/focus_controller.h"

#include <algorithm>

#include "ui/core/system_metrics.h"
#include "ui/layout/text_input_target.h"

namespace ui {
namespace {

const auto caretBlinkPhase = std::chrono::milliseconds(metrics::caretBlinkMilliseconds);

}  // namespace

FocusController::FocusController(HostServices& services, std::function<void()> repaint)
    : services_(services), repaint_(std::move(repaint)) {}

void FocusController::setAnimationClock(const AnimationClock* clock) {
  clock_ = clock;
  caretShownWhenAsked_.reset();
  if (clock_ != nullptr) blinkStart_ = clock_->now();
}

bool FocusController::showsCaret(Identity id) const {
  if (!isFocused(id)) return false;
  if (clock_ == nullptr) return true;
  const auto phases = (clock_->now() - blinkStart_) / caretBlinkPhase;
  return phases % 2 == 0;
}

void FocusController::focusField(Identity id, KeyboardType keyboard) {
  restartBlink();
  if (isFocused(id)) return;
  focused_ = id;
  editing_ = true;
  services_.startTextInput(keyboard);
  repaint_();
}

void FocusController::clear() {
  if (!focused_) return;
  focused_.reset();
  editing_ = false;
  services_.stopTextInput();
  repaint_();
}

void FocusController::forget() {
  if (!focused_) return;
  focused_.reset();
  editing_ = false;
  services_.stopTextInput();
}

Element* FocusController::move(const std::vector<Element*>& order, bool backwards) {
  if (order.empty()) return nullptr;
  const auto current = std::find_if(
      order.begin(), order.end(), [&](const Element* control) { return isFocused(control->id()); });
  const size_t count = order.size();
  size_t next = backwards ? count - 1 : 0;
  if (current != order.end()) {
    const auto at = static_cast<size_t>(current - order.begin());
    next = backwards ? (at + count - 1) % count : (at + 1) % count;
  }
  Element* target = order[next];
  if (dynamic_cast<TextInputTarget*>(target) != nullptr) {
    focusField(target->id(), target->environment().keyboard);
  } else {
    // A button takes focus without the text input that only fields need.
    if (isEditing()) services_.stopTextInput();
    focused_ = target->id();
    editing_ = false;
  }
  ringShown_ = true;
  repaint_();
  return target;
}

void FocusController::hideRing() {
  if (!ringShown_) return;
  ringShown_ = false;
  repaint_();
}

void FocusController::restartBlink() {
  if (clock_ != nullptr) blinkStart_ = clock_->now();
}

std::optional<AnimationClock::TimePoint> FocusController::nextBlink() const {
  if (clock_ == nullptr || !isEditing()) return std::nullopt;
  const auto phases = (clock_->now() - blinkStart_) / caretBlinkPhase;
  return blinkStart_ + (phases + 1) * caretBlinkPhase;
}

bool FocusController::blinkedSinceLastAsked() {
  if (clock_ == nullptr || !isEditing()) {
    caretShownWhenAsked_.reset();
    return false;
  }
  const bool shown = showsCaret(*focused_);
  const bool blinked = caretShownWhenAsked_ != shown;
  caretShownWhenAsked_ = shown;
  return blinked;
}

}  // namespace ui
