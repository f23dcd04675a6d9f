#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// The boxed reminder a form shows just above its confirming button: the heading "Before
// confirmation" over the inline legal summary of `action` (an action kind, passed to
// `inlineLegalSummary` unchanged). The summary stops at three lines, the third ending in "…"
// when cut, so the box never grows past that. No controls, no state.
struct LegalInlineNotice {
  std::string action;

  ui::View body() const;
};

}  // namespace orvix
