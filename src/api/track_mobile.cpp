#include "api/track_mobile.h"

#include "api/event_tracker.h"

namespace orvix {

void trackMobile(const std::string& walletAddress, const std::string& type,
                 std::optional<std::string> asset, std::optional<std::string> amount,
                 std::optional<std::string> status) {
  EventTracker::shared().trackMobile(walletAddress, type, std::move(asset), std::move(amount),
                                     std::move(status));
}

}  // namespace orvix
