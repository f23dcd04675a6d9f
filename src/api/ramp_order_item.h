#pragma once

#include <optional>
#include <string>

namespace orvix {

// One fiat ramp order (add money, cash out, card waitlist) as the activity endpoint returns it.
struct RampOrderItem {
  std::string orderId;
  std::string flow;  // "payin", "payout", "card", or anything else for a generic order
  std::string status;
  std::optional<std::string> amount;
  std::optional<std::string> currency;

  // An order is identified by its order id.
  const std::string& id() const { return orderId; }

  bool operator==(const RampOrderItem&) const = default;
};

inline const std::string& identity(const RampOrderItem& item) {
  return item.id();
}

}  // namespace orvix
