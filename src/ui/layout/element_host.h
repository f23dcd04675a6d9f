#pragma once

#include <string>

#include "ui/layout/environment.h"
#include "ui/layout/identity.h"

namespace ui {

// What a built element may ask of whatever shows it, for as long as it is in the tree: whether
// it is pressed or focused, to take or give up focus, the clipboard, and another pass when what it
// laid out is stale. Elements are handed it when they are built and never see the runtime that
// implements it. Main thread only.
class ElementHost {
 public:
  virtual bool isPressed(Identity id) const = 0;
  virtual bool isFocused(Identity id) const = 0;
  // Whether `id` has focus that the keyboard moved there, so it shows the focus ring.
  virtual bool showsFocusRing(Identity id) const = 0;
  // How strongly the element shows as pressed: 1 while held, easing back to 0 after release where
  // the host animates, at once where it does not.
  virtual double pressHighlight(Identity id) const { return isPressed(id) ? 1 : 0; }
  // Whether the focused text field `id` shows its caret now: it blinks where the host animates.
  virtual bool showsCaret(Identity id) const { return isFocused(id); }
  virtual void focus(Identity id, KeyboardType keyboard) = 0;
  virtual void clearFocus() = 0;
  virtual void setClipboardText(const std::string& text) = 0;
  virtual std::string clipboardText() = 0;
  // Something an element drew or laid out is out of date: the next update builds again.
  virtual void invalidate() = 0;

 protected:
  ~ElementHost() = default;
};

}  // namespace ui
