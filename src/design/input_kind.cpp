#include "design/input_kind.h"

namespace orvix {

ui::KeyboardType uiKeyboardType(InputKind kind) {
  switch (kind) {
    case InputKind::text:
      return ui::KeyboardType::defaultKeyboard;
    case InputKind::number:
      return ui::KeyboardType::numberPad;
    case InputKind::decimal:
      return ui::KeyboardType::decimalPad;
    case InputKind::email:
      return ui::KeyboardType::emailAddress;
    case InputKind::phone:
      return ui::KeyboardType::phonePad;
  }
  return ui::KeyboardType::defaultKeyboard;
}

}  // namespace orvix
