#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "api/orvix_mobile_api.h"

namespace orvix {

// Reports user events through one API client without ever making the caller wait or fail.
//
// With an empty wallet address nothing happens at all (a string of spaces is not empty and is
// sent). Otherwise the event is handed to the network thread with no transaction hash and no
// order id, and any failure is dropped: no retry, no message, no log. Two calls are two
// independent requests that may arrive in either order, each with its own idempotency key. Safe
// to call from any thread; the caller pays for copying the event and handing it to the network
// thread, which writes its JSON (bench/track_mobile.cpp).
//
// Unsent events are bounded twice: each exchange ends within the client's `eventDeadline`, and
// while the client's `maximumUnsentEvents` are on their way a further event is dropped, as an
// event that the server never answers is lost. Events on their way hold the shared background
// pool busy (platform::BackgroundWork::Hold), so waiting for background work waits for them too.
class EventTracker {
 public:
  explicit EventTracker(std::shared_ptr<const OrvixMobileAPI> api);

  // The tracker over OrvixMobileAPI::shared(); never destroyed.
  static const EventTracker& shared();

  void trackMobile(const std::string& walletAddress, const std::string& type,
                   std::optional<std::string> asset = std::nullopt,
                   std::optional<std::string> amount = std::nullopt,
                   std::optional<std::string> status = std::nullopt) const;

  // Blocks until every event this tracker has reported so far has been sent or dropped, or
  // `timeout` passes; returns whether all of them were. For tests and tools that look at what
  // reached the server.
  bool waitUntilSent(std::chrono::milliseconds timeout) const;

 private:
  struct Unsent;

  std::shared_ptr<const OrvixMobileAPI> api_;
  // Shared with the events on their way, which may outlive the tracker.
  std::shared_ptr<Unsent> unsent_;
};

}  // namespace orvix
