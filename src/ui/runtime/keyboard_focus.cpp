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
  Layer* layer = presentations_.topLayer();
  if (layer == nullptr) return;
  // The ring is drawn from the focus as elements paint: moving it only repaints.
  Element* target = focus_.move(focusOrder(*layer->root), backwards);
  if (target == nullptr) return;
  // Bring the control into view, with its ring where the ring fits in the scrolled content (a
  // control at the content's edge has its ring standing out of it).
  reveal(*layer->root, *target, target->frame(), focusRingFor(*target).bounds());
}

bool Runtime::pressFocusedButton() {
  if (!focus_.focused()) return false;
  update();
  Element* control = interactiveElement(*focus_.focused());
  if (control == nullptr || dynamic_cast<TextInputTarget*>(control) != nullptr) return false;
  // Only a control of the top layer can be pressed: one beneath a sheet or an alert is covered.
  Layer* layer = presentations_.topLayer();
  if (layer == nullptr) return true;
  const std::vector<Element*> order = focusOrder(*layer->root);
  if (std::find(order.begin(), order.end(), control) == order.end()) return true;
  // What the button's action changes marks itself; the host's next frame shows it.
  control->activate({control->frame().midX(), control->frame().midY()});
  return true;
}

bool Runtime::closeTopPresentationByKey() {
  update();
  const Layer* layer = presentations_.topLayer();
  if (layer == nullptr || layer->kind() == Layer::Kind::content) return false;
  // A sheet that refuses to be swiped away refuses Escape too; a field in it may still end
  // editing.
  if (layer->sheet() != nullptr && layer->sheet()->interactiveDismissDisabled) return false;
  return dismissTopPresentation();
}

}  // namespace ui
