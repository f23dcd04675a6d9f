#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

#include "api/event_tracker.h"
#include "api/mobile_track_request.h"
#include "api/orvix_mobile_api.h"
#include "api/track_mobile.h"
#include "api_client_fixture.h"
#include "platform/background_work.h"
#include "support/loopback_server.h"
#include "support/scoped_environment.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::LoopbackServer;

std::vector<std::string> keysOf(const std::string& text) {
  const json object = json::parse(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(TrackingEncoding, EventWithoutDetailsHasExactlyFourKeys) {
  const auto body =
      encodeJSON(MobileTrackRequest{"0xA11CE", "rewards_opened", std::nullopt, std::nullopt,
                                    std::nullopt, std::nullopt, std::nullopt, "production"});
  ASSERT_TRUE(body);
  EXPECT_EQ(json::parse(*body), json::parse(R"({"walletAddress":"0xA11CE",
      "type":"rewards_opened","source":"ios","environment":"production"})"));
  EXPECT_EQ(body->find("null"), std::string::npos);
}

TEST(TrackingEncoding, PresentValuesAreSentEvenWhenEmpty) {
  const auto body = encodeJSON(MobileTrackRequest{"0xA11CE", "stake_started", "0xhash", "o-9",
                                                  "OVRX", "", "pending", "staging"});
  ASSERT_TRUE(body);
  EXPECT_EQ(json::parse(*body), json::parse(R"({"walletAddress":"0xA11CE",
      "type":"stake_started","txHash":"0xhash","orderId":"o-9","asset":"OVRX","amount":"",
      "status":"pending","source":"ios","environment":"staging"})"));
}

TEST(TrackingEncoding, StringsAreEscapedNotInterpreted) {
  const std::string awkward = "1,000.50 \"USD\"\n\\ \xE2\x82\xAC </script>";
  const auto body =
      encodeJSON(MobileTrackRequest{"0xA11CE", "ramp_opened", std::nullopt, std::nullopt,
                                    std::nullopt, awkward, std::nullopt, "production"});
  ASSERT_TRUE(body);
  EXPECT_EQ(json::parse(*body).at("amount"), awkward);
  EXPECT_EQ(keysOf(*body).size(), 5u);
}

TEST(TrackingEncoding, TextThatIsNotUtf8FailsBeforeAnythingIsSent) {
  LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 200, "");
  const auto result = clientFor(server.baseURL())
                          ->track("0xA11CE", "ramp_opened", std::nullopt, std::nullopt,
                                  std::nullopt, "12\xFF", std::nullopt);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "JSONEncoding");
  EXPECT_EQ(server.requestCount(), 0u);
}

// trackMobile goes through the shared client, which reads its configuration once per process.
// Every test here therefore uses one server, set as the base before the shared client exists.
LoopbackServer& trackingServer() {
  static LoopbackServer* const server = [] {
    static LoopbackServer instance;
    instance.reply("POST", "/api/mobile/track", 204, "");
    const testsupport::ScopedEnvironment base("ORVIX_API_BASE_URL", instance.baseURL());
    const testsupport::ScopedEnvironment stage("ORVIX_ENVIRONMENT", "Local");
    static_cast<void>(OrvixMobileAPI::shared());
    return &instance;
  }();
  return *server;
}

TEST(TrackingEvents, SharedClientReadsTheProcessEnvironmentOnce) {
  LoopbackServer& server = trackingServer();
  EXPECT_EQ(OrvixMobileAPI::shared().baseURL(), server.baseURL());
  EXPECT_EQ(OrvixMobileAPI::shared().environment(), "local");
  const testsupport::ScopedEnvironment later("ORVIX_ENVIRONMENT", "staging");
  EXPECT_EQ(&OrvixMobileAPI::shared(), &OrvixMobileAPI::shared());
  EXPECT_EQ(OrvixMobileAPI::shared().environment(), "local");
}

TEST(TrackingEvents, EmptyAddressSendsNothing) {
  LoopbackServer& server = trackingServer();
  const size_t before = server.requestCount();

  trackMobile("", "supply_started", std::nullopt, std::nullopt, "home");

  EXPECT_TRUE(platform::BackgroundWork::shared().idle());  // not even a job was queued
  ASSERT_TRUE(platform::BackgroundWork::shared().waitUntilIdle(5s));
  EXPECT_EQ(server.requestCount(), before);
}

TEST(TrackingEvents, EachCallPostsOneEventInTheBackground) {
  LoopbackServer& server = trackingServer();
  const size_t before = server.requestCount();

  trackMobile("   ", "stake_started", "OVRX", "", std::nullopt);
  trackMobile("0xA11CE", "ramp_opened", std::nullopt, std::nullopt, "cash_out");

  ASSERT_TRUE(platform::BackgroundWork::shared().waitUntilIdle(10s));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), before + 2);
  std::vector<json> bodies = {json::parse(requests[before].body),
                              json::parse(requests[before + 1].body)};
  if (bodies[0].at("walletAddress") != "   ") std::swap(bodies[0], bodies[1]);  // any order
  EXPECT_EQ(bodies[0], json::parse(R"({"walletAddress":"   ","type":"stake_started",
      "asset":"OVRX","amount":"","source":"ios","environment":"local"})"));
  EXPECT_EQ(bodies[1], json::parse(R"({"walletAddress":"0xA11CE","type":"ramp_opened",
      "status":"cash_out","source":"ios","environment":"local"})"));
  EXPECT_NE(requests[before].header("Idempotency-Key"),
            requests[before + 1].header("Idempotency-Key"));
}

TEST(TrackingEvents, FailuresStayInTheBackground) {
  LoopbackServer& server = trackingServer();
  server.reply("POST", "/api/mobile/track", 500, "boom", "text/plain");
  const size_t before = server.requestCount();

  trackMobile("0xA11CE", "reward_claim_started", "OVRX", std::nullopt, std::nullopt);

  ASSERT_TRUE(platform::BackgroundWork::shared().waitUntilIdle(10s));
  EXPECT_EQ(server.requestCount(), before + 1);
  server.reply("POST", "/api/mobile/track", 204, "");
}

TEST(TrackingEvents, ATrackerPostsThroughTheClientItWasGiven) {
  LoopbackServer own;
  own.reply("POST", "/api/mobile/track", 204, "");
  const size_t sharedBefore = trackingServer().requestCount();
  const EventTracker tracker(clientFor(own.baseURL(), 20s, "staging"));

  tracker.trackMobile("0xB0B", "card_opened", std::nullopt, std::nullopt, "card");
  tracker.trackMobile("", "card_opened");

  ASSERT_TRUE(tracker.waitUntilSent(10s));
  ASSERT_EQ(own.requestCount(), 1u);
  EXPECT_EQ(json::parse(own.requests()[0].body), json::parse(R"({"walletAddress":"0xB0B",
      "type":"card_opened","status":"card","source":"ios","environment":"staging"})"));
  EXPECT_EQ(trackingServer().requestCount(), sharedBefore);
}

}  // namespace
}  // namespace orvix
