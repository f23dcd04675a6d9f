#pragma once

#include "ui/ui.h"

namespace orvix {

// The card at the top of Home. No portfolio service exists yet, so it says so plainly: every
// text is fixed and every figure reads "--". Nothing is loaded.
struct PortfolioSummary {
  ui::View body() const;
};

}  // namespace orvix
