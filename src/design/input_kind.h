#pragma once

#include "ui/ui.h"

namespace orvix {

// The keyboard a form field asks for. A hint only: it limits the keys offered, never what the
// field accepts (pasted text arrives unchanged).
enum class InputKind {
  text,     // the default keyboard
  number,   // digits only, no decimal separator
  decimal,  // digits and the locale's decimal separator
  email,    // the e-mail address keyboard
  phone,    // the phone pad
};

ui::KeyboardType uiKeyboardType(InputKind kind);

}  // namespace orvix
