#include "api/event_tracker.h"

#include "platform/background_work.h"

namespace orvix {

EventTracker::EventTracker(std::shared_ptr<const OrvixMobileAPI> api) : api_(std::move(api)) {}

const EventTracker& EventTracker::shared() {
  // Never destroyed, like the client it posts through. The aliasing pointer owns nothing.
  static const EventTracker* const tracker =
      std::make_unique<EventTracker>(
          std::shared_ptr<const OrvixMobileAPI>(std::shared_ptr<void>(), &OrvixMobileAPI::shared()))
          .release();
  return *tracker;
}

void EventTracker::trackMobile(const std::string& walletAddress, const std::string& type,
                               std::optional<std::string> asset, std::optional<std::string> amount,
                               std::optional<std::string> status) const {
  if (walletAddress.empty()) return;
  platform::BackgroundWork::shared().post([api = api_, walletAddress, type,
                                           asset = std::move(asset), amount = std::move(amount),
                                           status = std::move(status)] {
    // Whatever goes wrong, out of memory included, stays in here: an event is never worth more
    // than the work that reported it.
    try {
      static_cast<void>(
          api->track(walletAddress, type, std::nullopt, std::nullopt, asset, amount, status));
    } catch (...) {
    }
  });
}

}  // namespace orvix

namespace orvix {

bool EventTracker::waitUntilSent(std::chrono::milliseconds timeout) const {
  return platform::BackgroundWork::shared().waitUntilIdle(timeout);
}

}  // namespace orvix
