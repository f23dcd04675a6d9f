#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/mobile_activity_item.h"
#include "api/ramp_order_item.h"
#include "ui/ui.h"

namespace orvix {

// The connected wallet's ramp orders and events, as the service lists them.
//
// The load is a task keyed by the wallet address: it starts when the screen is shown, is
// cancelled when the screen goes away, and is cancelled and started again when the address
// changes. The request runs on background work; its result is applied on the interface thread.
// A cancelled load writes nothing, so a stale answer (or the failure its cancellation causes)
// can never overwrite what a newer load shows. A failed load keeps the lists of the last
// successful one, so the counts still show them under "Activity unavailable".
//
// The list may be long (thousands of rows): only the rows near the visible part are built, and
// the lists are held as shared, immutable values so that a frame hands them on without copying.
//
// The screen only reads: it reports no events and raises no notices.
struct ActivityScreen {
  template <class Item>
  using List = std::shared_ptr<const std::vector<Item>>;

  std::string walletAddress;

  // Never null.
  ui::State<List<MobileActivityItem>> events{
      std::make_shared<const std::vector<MobileActivityItem>>()};
  ui::State<List<RampOrderItem>> rampOrders{std::make_shared<const std::vector<RampOrderItem>>()};
  ui::State<bool> loading{false};
  ui::State<std::string> error;

  ui::View body() const;
};

}  // namespace orvix
