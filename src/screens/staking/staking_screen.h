#pragma once

#include <optional>
#include <string>

#include "legal/app_notice.h"
#include "ui/ui.h"

namespace orvix {

// Single-sided staking of ORVIX for xORVIX loyalty status. The status figures are fixed texts (no
// staking position is loaded). Stake, Approve and Unstake each report their event with the
// ticker "OVRX" and the amount exactly as typed (empty or not a number included), raise the legal
// notice of their action kind and open the wallet sheet, in that order. The screen also reports
// each time it comes on display.
struct StakingScreen {
  ui::Binding<bool> walletSheet;
  ui::Binding<std::optional<AppNotice>> notice;
  std::string walletAddress;
  // As typed or picked; never parsed or validated. "1000" again on every visit.
  ui::State<std::string> amount{"1000"};

  ui::View body() const;
};

}  // namespace orvix
