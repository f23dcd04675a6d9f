#include "design/keyboard_input.h"

namespace orvix {

ui::View KeyboardInput::body(ui::View content) const {
  return content.keyboardType(uiKeyboardType(kind));
}

ui::View keyboardInput(ui::View content, InputKind kind) {
  return KeyboardInput{kind}.body(std::move(content));
}

}  // namespace orvix
