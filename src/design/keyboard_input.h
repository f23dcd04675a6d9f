#pragma once

#include "design/input_kind.h"
#include "ui/ui.h"

namespace orvix {

// Asks for `kind`'s keyboard in the text inputs of the view it modifies. It changes nothing else:
// content type, capitalisation and autocorrection stay at the platform's defaults for every kind.
struct KeyboardInput {
  InputKind kind;

  ui::View body(ui::View content) const;
};

// Applies `KeyboardInput{kind}` to `content`.
ui::View keyboardInput(ui::View content, InputKind kind);

}  // namespace orvix
