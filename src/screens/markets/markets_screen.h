#pragma once

#include <optional>
#include <string>

#include "legal/app_notice.h"
#include "screens/markets/market.h"
#include "ui/ui.h"

namespace orvix {

// The lending markets: the featured market, a strip of market cards to choose from, and the
// position in the chosen market with the five lending intents. Each intent, in this order, sets
// the intent where it has one, reports its event for the selected market's ticker, raises the
// legal notice of its action kind and opens the wallet sheet. None checks for a wallet first:
// without one the event is simply not sent, and the notice and the sheet still appear.
struct MarketsScreen {
  ui::Binding<bool> walletSheet;
  ui::Binding<std::optional<AppNotice>> notice;
  // "Supply" or "Borrow", in English whatever the language: events report it. Shared with Home.
  ui::Binding<std::string> marketIntent;
  std::string walletAddress;
  // The chosen market. Starts at the first of the catalogue on every visit.
  ui::State<Market> selected{markets().front()};

  ui::View body() const;
};

}  // namespace orvix
