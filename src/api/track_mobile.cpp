#include "api/track_mobile.h"

#include "api/orvix_mobile_api.h"
#include "platform/background_work.h"

namespace orvix {

void trackMobile(const std::string& walletAddress, const std::string& type,
                 std::optional<std::string> asset, std::optional<std::string> amount,
                 std::optional<std::string> status) {
  if (walletAddress.empty()) return;
  platform::BackgroundWork::shared().post([walletAddress, type, asset = std::move(asset),
                                           amount = std::move(amount), status = std::move(status)] {
    // Whatever goes wrong, out of memory included, stays in here: an event is never worth more
    // than the work that reported it.
    try {
      static_cast<void>(OrvixMobileAPI::shared().track(walletAddress, type, std::nullopt,
                                                       std::nullopt, asset, amount, status));
    } catch (...) {
    }
  });
}

}  // namespace orvix
