#pragma once

#include <memory>

#include "api/event_tracker.h"
#include "api/orvix_mobile_api.h"

namespace orvix {

// What the screens reach the service through: the API client (activity loads) and the event
// tracker. The root sets them in the environment, where a view reads them in its body with
// `ui::environment<AppServices>()`. The app and the preview use the process-wide ones; a test
// builds its own against a loopback server. Cheap to copy; never null.
struct AppServices {
  std::shared_ptr<const OrvixMobileAPI> api;
  std::shared_ptr<const EventTracker> tracker;

  // OrvixMobileAPI::shared() and EventTracker::shared(), which read the environment once.
  static AppServices shared();
  // A client for `api` and a tracker posting through it.
  static AppServices over(std::shared_ptr<const OrvixMobileAPI> api);
};

}  // namespace orvix
