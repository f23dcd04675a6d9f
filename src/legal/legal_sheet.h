#pragma once

#include <functional>

#include "ui/ui.h"

namespace orvix {

// The legal pack: five notices, the eight page links, the pack's version and one closing button.
// While `required`, it is the acceptance gate: no close controls, and its only button accepts.
// Afterwards it is a reference that closes. It stores nothing itself.
struct LegalSheet {
  bool required;
  std::function<void()> accept;
  std::function<void()> close;

  ui::View body() const;
};

}  // namespace orvix
