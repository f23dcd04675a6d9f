#pragma once

#include <functional>

#include "screens/markets/market.h"
#include "ui/ui.h"

namespace orvix {

// One market in the Markets screen's strip: token badge, ticker and price, then the supply yield
// and the market's note, on a fixed 220 x 180 card. The selected card is drawn on `badge` with an
// `accent` outline, the others on `surface` outlined in `line`. The whole card is the tap target.
struct MarketCard {
  Market market;
  bool selected;
  std::function<void()> action;

  ui::View body() const;
};

}  // namespace orvix
