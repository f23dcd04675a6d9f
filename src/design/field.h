#pragma once

#include <string>

#include "design/input_kind.h"
#include "ui/ui.h"

namespace orvix {

// A single-line form input, 54 points high on a `surface` rounded rectangle outlined in `muted`.
// `label` is the placeholder (there is no separate caption). Every keystroke writes the whole
// string into `text` as typed: no trimming, formatting or validation, no commit step.
struct Field {
  std::string label;
  ui::Binding<std::string> text;
  InputKind keyboard = InputKind::text;

  ui::View body() const;
};

}  // namespace orvix
