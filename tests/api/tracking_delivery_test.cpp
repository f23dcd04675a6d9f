#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>

#include "api/event_tracker.h"
#include "api/orvix_mobile_api.h"
#include "platform/background_work.h"
#include "support/drip_server.h"
#include "support/loopback_server.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using testsupport::DripServer;
using testsupport::LoopbackServer;
using Clock = std::chrono::steady_clock;

std::shared_ptr<const OrvixMobileAPI> clientWith(const std::string& baseURL,
                                                 std::chrono::milliseconds eventDeadline,
                                                 size_t maximumUnsentEvents = 64) {
  ApiConfiguration configuration{baseURL, "production", 20s};
  configuration.eventDeadline = eventDeadline;
  configuration.maximumUnsentEvents = maximumUnsentEvents;
  return std::make_shared<const OrvixMobileAPI>(configuration);
}

// Holds every request to a handler until opened (or the test ends).
class Gate {
 public:
  ~Gate() { open(); }
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  void pass() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 30s, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// Events that a server keeps alive without ever answering take no worker: more of them than the
// pool has threads are all under way at once, and work posted meanwhile runs at once, an activity
// load included. Their deadline then ends them.
TEST(TrackingDelivery, SlowEventsLeaveTheBackgroundPoolFree) {
  DripServer drip;
  LoopbackServer healthy;
  healthy.reply("GET", "/api/mobile/activity", 200, R"({"ok":true})");
  const EventTracker tracker(clientWith(drip.baseURL(), 3s));
  const auto activityClient = clientWith(healthy.baseURL(), 3s);
  auto& pool = platform::BackgroundWork::shared();

  constexpr size_t events = 8;  // twice the largest pool
  for (size_t i = 0; i < events; ++i) tracker.trackMobile("0xA11CE", "card_opened");
  ASSERT_TRUE(drip.waitForRequests(events, 2s)) << drip.requestCount() << " under way";

  std::promise<bool> loaded;
  auto load = loaded.get_future();
  const auto posted = Clock::now();
  pool.post([&] { loaded.set_value(static_cast<bool>(activityClient->activity("0xA11CE"))); });
  ASSERT_EQ(load.wait_for(2s), std::future_status::ready) << "the pool is held by the events";
  EXPECT_TRUE(load.get());
  EXPECT_LT(Clock::now() - posted, 2s);

  EXPECT_TRUE(tracker.waitUntilSent(15s)) << "the deadline did not end the events";
}

// The event deadline bounds the whole exchange, however alive the server keeps it; the request
// time-out (20 s here) never comes into it. An activity load has no such deadline (only its
// caller's cancellation ends it), and cancelling it still ends it at once.
TEST(TrackingDelivery, AnEventThatNeverFinishesEndsAtItsDeadline) {
  DripServer drip;
  const auto api = clientWith(drip.baseURL(), 300ms);

  const auto start = Clock::now();
  const auto result = api->track("0xA11CE", "card_opened", std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, "screen");
  const auto elapsed = Clock::now() - start;

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "CURLE");
  EXPECT_EQ(result.error().code, 28) << result.error().description;  // CURLE_OPERATION_TIMEDOUT
  EXPECT_NE(result.error().description.find("300 ms"), std::string::npos);
  EXPECT_GE(elapsed, 300ms);
  EXPECT_LT(elapsed, 5s);

  platform::CancellationToken token;
  std::promise<Result<MobileActivityResponse>> outcome;
  auto finished = outcome.get_future();
  std::thread loader([&] { outcome.set_value(api->activity("0xA11CE", token)); });
  ASSERT_TRUE(drip.waitForRequests(2, 5s));
  EXPECT_EQ(finished.wait_for(1s), std::future_status::timeout) << "cut off like an event";
  const auto cancelledAt = Clock::now();
  token.cancel();
  ASSERT_EQ(finished.wait_for(5s), std::future_status::ready);
  EXPECT_LT(Clock::now() - cancelledAt, 1s);
  loader.join();
  const auto loaded = finished.get();
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().domain, "Cancellation");
}

// While the most events allowed are still on their way, further ones are dropped, not queued;
// once those have gone, events are sent again.
TEST(TrackingDelivery, UnsentEventsAreBounded) {
  Gate gate;
  LoopbackServer server;
  server.on("POST", "/api/mobile/track", [&gate](const httplib::Request&, httplib::Response& r) {
    gate.pass();
    r.status = 204;
  });
  const EventTracker tracker(clientWith(server.baseURL(), 60s, 3));

  for (int i = 0; i < 5; ++i) tracker.trackMobile("0xA11CE", "event_" + std::to_string(i));
  ASSERT_TRUE(server.waitForRequests(3, 5s));
  EXPECT_FALSE(server.waitForRequests(4, 300ms)) << "more events went out than allowed";
  EXPECT_FALSE(tracker.waitUntilSent(0ms));

  gate.open();
  ASSERT_TRUE(tracker.waitUntilSent(10s));
  EXPECT_EQ(server.requestCount(), 3u);
  tracker.trackMobile("0xA11CE", "after");
  ASSERT_TRUE(tracker.waitUntilSent(10s));
  ASSERT_EQ(server.requestCount(), 4u);
  EXPECT_NE(server.requests()[3].body.find("\"after\""), std::string::npos);
}

// Waiting for background work (what the headless host's settle does) covers events on their way
// over the network thread, as it covered them when they ran on the pool.
TEST(TrackingDelivery, EventsOnTheirWayKeepBackgroundWorkBusy) {
  Gate gate;
  LoopbackServer server;
  server.on("POST", "/api/mobile/track", [&gate](const httplib::Request&, httplib::Response& r) {
    gate.pass();
    r.status = 204;
  });
  const EventTracker tracker(clientWith(server.baseURL(), 60s));
  auto& pool = platform::BackgroundWork::shared();
  ASSERT_TRUE(pool.waitUntilIdle(5s));

  tracker.trackMobile("0xA11CE", "card_opened");
  ASSERT_TRUE(server.waitForRequests(1, 5s));
  EXPECT_FALSE(pool.idle());
  EXPECT_FALSE(pool.waitUntilIdle(100ms));

  gate.open();
  EXPECT_TRUE(pool.waitUntilIdle(10s));
  EXPECT_TRUE(tracker.waitUntilSent(0ms));
}

// The request of an event is built on the network thread, after trackMobile has returned: the
// client that builds it stays alive until then, though its tracker and every other owner have
// let it go. An event that cannot be written as JSON is dropped there, and counts as sent.
TEST(TrackingDelivery, EventsOutliveTheirTrackerAndClient) {
  Gate gate;
  LoopbackServer server;
  server.on("POST", "/api/mobile/track", [&gate](const httplib::Request&, httplib::Response& r) {
    gate.pass();
    r.status = 204;
  });
  auto& pool = platform::BackgroundWork::shared();
  ASSERT_TRUE(pool.waitUntilIdle(5s));
  {
    const EventTracker tracker(clientWith(server.baseURL(), 60s));
    tracker.trackMobile("0xA11CE", "stake_started", "OVRX", "12\xFF", std::nullopt);
    ASSERT_TRUE(tracker.waitUntilSent(5s));
    for (int i = 0; i < 3; ++i) {
      tracker.trackMobile("0xA11CE", "rewards_opened", std::nullopt, std::nullopt, "screen");
    }
  }
  ASSERT_TRUE(server.waitForRequests(3, 5s));
  gate.open();
  ASSERT_TRUE(pool.waitUntilIdle(10s));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_NE(request.body.find("\"rewards_opened\""), std::string::npos) << request.body;
    EXPECT_EQ(request.body.find("stake_started"), std::string::npos);
  }
}

}  // namespace
}  // namespace orvix
