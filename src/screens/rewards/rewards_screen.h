#pragma once

#include <optional>
#include <string>

#include "legal/app_notice.h"
#include "ui/ui.h"

namespace orvix {

// The loyalty programme: three fixed reward figures, the four steps of the loyalty loop, the
// share link that sends the public rewards page, the claim action and a note on the distributor.
// Refer (the share link) reports its event and raises the "referral" notice while the share
// panel opens; it never opens the wallet sheet. Claim reports its event, raises the
// "claim_reward" notice and opens the wallet sheet. The screen also reports each time it comes
// on display. Nothing here computes a balance or signs anything.
struct RewardsScreen {
  ui::Binding<bool> walletSheet;
  ui::Binding<std::optional<AppNotice>> notice;
  std::string walletAddress;  // used only for the events

  // The public rewards page on the service's web origin: the same address for every user, with
  // neither the wallet address nor any referral code in it.
  static const std::string& referralURL();

  ui::View body() const;
};

}  // namespace orvix
