#include "api/event_tracker.h"

#include <condition_variable>
#include <mutex>

#include "platform/background_work.h"

namespace orvix {

struct EventTracker::Unsent {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t count = 0;

  void finishOne() {
    {
      std::lock_guard lock(mutex);
      --count;
    }
    changed.notify_all();
  }
};

EventTracker::EventTracker(std::shared_ptr<const OrvixMobileAPI> api)
    : api_(std::move(api)), unsent_(std::make_shared<Unsent>()) {}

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
  {
    std::lock_guard lock(unsent_->mutex);
    if (unsent_->count >= api_->maximumUnsentEvents()) return;
    ++unsent_->count;
  }
  // Whatever goes wrong, out of memory included, stays in here: an event is never worth more than
  // the work that reported it.
  try {
    auto hold =
        std::make_shared<const platform::BackgroundWork::Hold>(platform::BackgroundWork::shared());
    api_->trackInBackground(
        MobileTrackRequest{walletAddress,
                           type,
                           std::nullopt,
                           std::nullopt,
                           std::move(asset),
                           std::move(amount),
                           std::move(status),
                           {}},
        // The client stays alive until its event is done with, even if this tracker is not.
        [unsent = unsent_, api = api_, hold = std::move(hold)](const Result<void>&) {
          unsent->finishOne();
        });
  } catch (...) {
    unsent_->finishOne();
  }
}

bool EventTracker::waitUntilSent(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(unsent_->mutex);
  return unsent_->changed.wait_for(lock, timeout, [this] { return unsent_->count == 0; });
}

}  // namespace orvix
