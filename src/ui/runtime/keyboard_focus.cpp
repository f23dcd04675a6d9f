// Keyboard focus: Tab and Shift+Tab move it through the top layer's controls, Return and Space
// press a focused button, Escape closes the top presentation where a person may close it.
#include <algorithm>

#include "ui/controls/focus_ring.h"
#include "ui/layout/text_input_target.h"
#include "ui/runtime/focus_order.h"
#include "ui/runtime/runtime.h"

namespace ui {

bool Runtime::keyMovesFocus(Key key, KeyModifiers modifiers) {
  switch (key) {
    case Key::tab:
      moveKeyboardFocus(modifiers.shift);
      return true;
    case Key::escape:
      return closeTopPresentationByKey();
    case Key::enter:
    case Key::space:
      return pressFocusedButton();
    default:
      return false;
  }
}

void Runtime::moveKeyboardFocus(bool backwards) {
  // Focus moves through the controls the person sees: bring the tree up to date first (the
  // picture it makes is then owed to the window).
  update();
  Layer* layer = topLayer();
  if (layer == nullptr) return;
  const std::vector<Element*> order = focusOrder(*layer->root);
  if (order.empty()) return;
  const auto current = std::find_if(order.begin(), order.end(), [&](const Element* control) {
    return focused_ && control->id() == *focused_;
  });
  // From nothing (or from a control of a layer now covered) Tab starts at the first control and
  // Shift+Tab at the last; from a control it moves one along, wrapping around at either end.
  const size_t count = order.size();
  size_t next = backwards ? count - 1 : 0;
  if (current != order.end()) {
    const auto at = static_cast<size_t>(current - order.begin());
    next = backwards ? (at + count - 1) % count : (at + 1) % count;
  }
  Element* target = order[next];
  const Identity id = target->id();
  if (dynamic_cast<TextInputTarget*>(target) != nullptr) {
    focus(id, target->environment().keyboard);
  } else {
    // A button takes focus without the text input that only fields need.
    if (focused_ && dynamic_cast<TextInputTarget*>(interactiveElement(*focused_)) != nullptr) {
      services_.stopTextInput();
    }
    focused_ = id;
  }
  // The ring is drawn from the focus as elements paint: moving it only repaints.
  focusRingShown_ = true;
  markNeedsPaint();
  // Bring the control into view, with its ring where the ring fits in the scrolled content (a
  // control at the content's edge has its ring standing out of it).
  if (Element* control = interactiveElement(id)) {
    reveal(*layer->root, *control, control->frame(), focusRingFor(*control).bounds());
  }
}

bool Runtime::pressFocusedButton() {
  if (!focused_) return false;
  update();
  Element* control = interactiveElement(*focused_);
  if (control == nullptr || dynamic_cast<TextInputTarget*>(control) != nullptr) return false;
  // Only a control of the top layer can be pressed: one beneath a sheet or an alert is covered.
  Layer* layer = topLayer();
  if (layer == nullptr) return true;
  const std::vector<Element*> order = focusOrder(*layer->root);
  if (std::find(order.begin(), order.end(), control) == order.end()) return true;
  // What the button's action changes marks itself; the host's next frame shows it.
  control->activate({control->frame().midX(), control->frame().midY()});
  return true;
}

bool Runtime::closeTopPresentationByKey() {
  update();
  const Layer* layer = topLayer();
  if (layer == nullptr || layer->kind == Layer::Kind::content) return false;
  // A sheet that refuses to be swiped away refuses Escape too; a field in it may still end
  // editing.
  if (layer->kind == Layer::Kind::sheet && layer->interactiveDismissDisabled) return false;
  return dismissTopPresentation();
}

}  // namespace ui
