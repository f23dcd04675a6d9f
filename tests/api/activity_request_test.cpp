#include <gtest/gtest.h>

#include <string>

#include "api/orvix_mobile_api.h"
#include "api_client_fixture.h"
#include "support/loopback_server.h"

namespace orvix {
namespace {

using testsupport::LoopbackServer;

// Only letters, digits and "-._~" pass unescaped: anything else could end the value, add a
// parameter or start a fragment.
TEST(ActivityRequest, WalletAddressIsOneEscapedQueryValue) {
  const struct {
    std::string address;
    std::string query;
  } cases[] = {
      {"0xA11CE", "walletAddress=0xA11CE"},
      {"0x12 34", "walletAddress=0x12%2034"},
      {"   ", "walletAddress=%20%20%20"},
      {"a&walletAddress=b", "walletAddress=a%26walletAddress%3Db"},
      {"a+b#c/d?e", "walletAddress=a%2Bb%23c%2Fd%3Fe"},
      {"caf\xC3\xA9", "walletAddress=caf%C3%A9"},
      {"-._~", "walletAddress=-._~"},
      {"100%", "walletAddress=100%25"},
  };
  LoopbackServer server;
  server.reply("GET", "/api/mobile/activity", 200, emptyActivity);
  const auto api = clientFor(server.baseURL());
  for (const auto& row : cases) {
    SCOPED_TRACE(row.address);
    const size_t before = server.requestCount();
    ASSERT_TRUE(api->activity(row.address));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().target, "/api/mobile/activity?" + row.query);
    EXPECT_EQ(requests.back().path, "/api/mobile/activity");
  }
}

TEST(ActivityRequest, AddressThatCannotBeEscapedIsNotSent) {
  LoopbackServer server;
  server.reply("GET", "/api/mobile/activity", 200, emptyActivity);
  const std::string oversized = std::string(9 << 20, 'a') + "&walletAddress=someone-else";

  const auto result = clientFor(server.baseURL())->activity(oversized);

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "OrvixMobileAPI");
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST(ActivityRequest, ReturnsTheDecodedResponse) {
  LoopbackServer server;
  server.reply("GET", "/api/mobile/activity", 200, R"({
    "ok": true,
    "events": [{"id": "e1", "type": "supply_started", "asset": "USDC", "createdAt": "2024-05-01"}],
    "rampOrders": [{"orderId": "o1", "flow": "payin", "status": "pending", "amount": "250"}]
  })");

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_TRUE(result) << result.error().description;
  const MobileActivityResponse expected{
      true,
      std::vector<MobileActivityItem>{
          {"e1", "supply_started", "USDC", std::nullopt, std::nullopt, "2024-05-01"}},
      std::vector<RampOrderItem>{{"o1", "payin", "pending", "250", std::nullopt}}, std::nullopt};
  EXPECT_EQ(*result, expected);
}

TEST(ActivityRequest, UndecodableBodyFailsWithTheDecodingError) {
  LoopbackServer server;
  server.reply("GET", "/api/mobile/activity", 200,
               R"({"ok":true,"events":[{"id":"e1","type":"x","amount":5,"createdAt":"t"}]})");

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "JSONDecoding");
  EXPECT_EQ(result.error().code, static_cast<int>(DecodingErrorCode::typeMismatch));
  EXPECT_NE(result.error().description.find("events[0].amount"), std::string::npos);
}

// The body is decoded by its length: a document followed by a NUL byte and more is not a document.
TEST(ActivityRequest, BodyWithANulByteIsNotAcceptedUpToTheNul) {
  LoopbackServer server;
  server.reply("GET", "/api/mobile/activity", 200,
               std::string("{\"ok\":true}\0{\"events\":\"garbage\"}", 32));

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "JSONDecoding");
  EXPECT_EQ(result.error().code, static_cast<int>(DecodingErrorCode::dataCorrupted));
}

// A failed response with a JSON error document is still a failure with the whole document as
// text, not the `error` field alone.
TEST(ActivityRequest, ServerErrorDocumentIsNotDecoded) {
  const std::string document = R"({"ok":false,"error":"rate limited"})";
  LoopbackServer server;
  server.reply("GET", "/api/mobile/activity", 500, document);

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), (ApiError{"OrvixMobileAPI", 1, document}));
}

// A 200 answer that says it failed decodes as it stands, lists included: whether to believe it is
// the caller's decision (the Activity screen shows it as a failed load).
TEST(ActivityRequest, AnAnswerThatIsNotOkIsHandedToTheCallerAsItStands) {
  LoopbackServer server;
  server.reply("GET", "/api/mobile/activity", 200,
               R"({"ok":false,"error":"partial","events":[{"id":"e","type":"supply_started",)"
               R"("createdAt":"2026-07-01"}],"rampOrders":[{"orderId":"o","flow":"payin",)"
               R"("status":"pending"}]})");

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_TRUE(result) << result.error().description;
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->error, "partial");
  ASSERT_TRUE(result->events);
  EXPECT_EQ(result->events->size(), 1u);
  ASSERT_TRUE(result->rampOrders);
  EXPECT_EQ(result->rampOrders->size(), 1u);
}

// What makes a response fail to decode still says so, whatever its `ok`.
TEST(ActivityRequest, AnAnswerThatIsNotOkAndNotValidIsADecodingFailure) {
  LoopbackServer server;
  server.reply("GET", "/api/mobile/activity", 200,
               R"({"ok":false,"events":[{"id":"e","type":"t","amount":7,"createdAt":"c"}]})");

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "JSONDecoding");
}

}  // namespace
}  // namespace orvix
