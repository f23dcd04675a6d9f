#include "services/app_services.h"

namespace orvix {

AppServices AppServices::shared() {
  // Aliasing pointers that own nothing: the shared client and tracker are never destroyed.
  return {std::shared_ptr<const OrvixMobileAPI>(std::shared_ptr<void>(), &OrvixMobileAPI::shared()),
          std::shared_ptr<const EventTracker>(std::shared_ptr<void>(), &EventTracker::shared())};
}

AppServices AppServices::over(std::shared_ptr<const OrvixMobileAPI> api) {
  auto tracker = std::make_shared<const EventTracker>(api);
  return {std::move(api), std::move(tracker)};
}

}  // namespace orvix
