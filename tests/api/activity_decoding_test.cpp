#include <gtest/gtest.h>

#include <string>

#include "api/mobile_activity_response.h"

namespace orvix {
namespace {

TEST(ActivityDecoding, OnlyOkDecodesToNothingElse) {
  const auto result = decodeMobileActivityResponse(R"({"ok":true})");
  ASSERT_TRUE(result) << result.error().description;
  EXPECT_EQ(*result, (MobileActivityResponse{true, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(ActivityDecoding, NullListIsAbsentAndEmptyListIsEmpty) {
  const auto result = decodeMobileActivityResponse(R"({"ok":true,"events":null,"rampOrders":[]})");
  ASSERT_TRUE(result) << result.error().description;
  EXPECT_FALSE(result->events.has_value());
  ASSERT_TRUE(result->rampOrders.has_value());
  EXPECT_TRUE(result->rampOrders->empty());
}

TEST(ActivityDecoding, FailedResponseWithMessageStillDecodes) {
  const auto result = decodeMobileActivityResponse(R"({"ok":false,"error":"wallet unknown"})");
  ASSERT_TRUE(result) << result.error().description;
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->error, "wallet unknown");
}

TEST(ActivityDecoding, KeepsOrderOptionalsAndIgnoresUnknownKeys) {
  const auto result = decodeMobileActivityResponse(R"({
    "ok": true, "cursor": {"next": [1, 2, {"deep": null}]},
    "events": [
      {"id": "b", "type": "stake_started", "asset": null, "amount": "", "status": "done",
       "createdAt": "2024-05-02", "chain": 8453},
      {"id": "a", "type": "ramp_opened", "createdAt": "2024-05-01"},
      {"id": "a", "type": "ramp_opened", "createdAt": "2024-05-01"}
    ],
    "rampOrders": [
      {"orderId": "o2", "flow": "PAYOUT", "status": "failed", "currency": null, "fee": 1.5},
      {"orderId": "o1", "flow": "card", "status": "queued", "amount": "10", "currency": "EUR"}
    ],
    "error": null
  })");
  ASSERT_TRUE(result) << result.error().description;
  ASSERT_TRUE(result->events);
  ASSERT_EQ(result->events->size(), 3u);
  EXPECT_EQ((*result->events)[0],
            (MobileActivityItem{"b", "stake_started", std::nullopt, "", "done", "2024-05-02"}));
  EXPECT_EQ((*result->events)[1], (MobileActivityItem{"a", "ramp_opened", std::nullopt,
                                                      std::nullopt, std::nullopt, "2024-05-01"}));
  EXPECT_EQ((*result->events)[2], (*result->events)[1]);  // duplicates are kept
  ASSERT_TRUE(result->rampOrders);
  ASSERT_EQ(result->rampOrders->size(), 2u);
  EXPECT_EQ((*result->rampOrders)[0],
            (RampOrderItem{"o2", "PAYOUT", "failed", std::nullopt, std::nullopt}));
  EXPECT_EQ((*result->rampOrders)[1], (RampOrderItem{"o1", "card", "queued", "10", "EUR"}));
  EXPECT_EQ((*result->rampOrders)[1].id(), "o1");
  EXPECT_EQ(identity((*result->events)[0]), "b");
  EXPECT_FALSE(result->error.has_value());
}

// Any wrong element fails the whole response; the error names the kind of failure and where.
TEST(ActivityDecoding, EveryWrongValueFailsTheWholeResponse) {
  const std::string goodEvent = R"({"id":"e","type":"t","createdAt":"c"})";
  const std::string goodOrder = R"({"orderId":"o","flow":"payin","status":"s"})";
  const struct {
    std::string json;
    DecodingErrorCode code;
    std::string path;
  } cases[] = {
      {R"({"ok":true,"events":[)" + goodEvent +
           R"(,{"id":"e","type":"t","amount":12,"createdAt":"c"}]})",
       DecodingErrorCode::typeMismatch, "events[1].amount"},
      {R"({"ok":true,"events":[{"id":"e","type":"t"}]})", DecodingErrorCode::keyNotFound,
       "events[0].createdAt"},
      {R"({"ok":true,"events":[{"id":7,"type":"t","createdAt":"c"}]})",
       DecodingErrorCode::typeMismatch, "events[0].id"},
      {R"({"ok":true,"events":[{"id":null,"type":"t","createdAt":"c"}]})",
       DecodingErrorCode::valueNotFound, "events[0].id"},
      {R"({"ok":true,"events":[)" + goodEvent + R"(,"e2"]})", DecodingErrorCode::typeMismatch,
       "events[1]"},
      {R"({"ok":true,"events":[null]})", DecodingErrorCode::valueNotFound, "events[0]"},
      {R"({"ok":true,"events":{"id":"e"}})", DecodingErrorCode::typeMismatch, "events"},
      {R"({"ok":true,"rampOrders":[)" + goodOrder + R"(,{"orderId":"o","flow":1,"status":"s"}]})",
       DecodingErrorCode::typeMismatch, "rampOrders[1].flow"},
      {R"({"ok":true,"rampOrders":[{"orderId":"o","flow":"payin"}]})",
       DecodingErrorCode::keyNotFound, "rampOrders[0].status"},
      {R"({"ok":true,"rampOrders":[{"orderId":"o","flow":"payin","status":"s","currency":false}]})",
       DecodingErrorCode::typeMismatch, "rampOrders[0].currency"},
      {R"({"ok":true,"rampOrders":"none"})", DecodingErrorCode::typeMismatch, "rampOrders"},
      {R"({"ok":true,"error":{"message":"m"}})", DecodingErrorCode::typeMismatch, "error"},
      {R"({"events":[]})", DecodingErrorCode::keyNotFound, "ok"},
      {R"({"ok":null})", DecodingErrorCode::valueNotFound, "ok"},
      {R"({"ok":"true"})", DecodingErrorCode::typeMismatch, "ok"},
      {R"({"ok":1})", DecodingErrorCode::typeMismatch, "ok"},
      {R"([{"ok":true}])", DecodingErrorCode::typeMismatch, "(top level)"},
      {R"("ok")", DecodingErrorCode::typeMismatch, "(top level)"},
      {"", DecodingErrorCode::dataCorrupted, ""},
      {R"({"ok":true)", DecodingErrorCode::dataCorrupted, ""},
      {R"({"ok":true} trailing)", DecodingErrorCode::dataCorrupted, ""},
      {"{\"ok\":true,\"error\":\"\xFF\"}", DecodingErrorCode::dataCorrupted, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.json);
    const auto result = decodeMobileActivityResponse(row.json);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().domain, "JSONDecoding");
    EXPECT_EQ(result.error().code, static_cast<int>(row.code)) << result.error().description;
    const std::string expected =
        row.code == DecodingErrorCode::dataCorrupted ? "not valid JSON" : '"' + row.path + '"';
    EXPECT_NE(result.error().description.find(expected), std::string::npos)
        << result.error().description;
  }
}

// JSON text never holds a raw NUL byte, so one anywhere is corruption, not the end of the text.
TEST(ActivityDecoding, ANulByteAnywhereMakesTheTextCorrupt) {
  using namespace std::string_literals;
  const std::string cases[] = {
      "{\"ok\":true}\0"s,
      "{\"ok\":true}\0garbage"s,
      "{\"ok\":true}\0{\"ok\":false}"s,
      "{\"ok\":true} \n\0 "s,
      "{\"ok\":true,\"events\":[]}\0\0\0"s,
      "{\"ok\":true,\"error\":\"a\0b\"}"s,
      "\0{\"ok\":true}"s,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const auto result = decodeMobileActivityResponse(text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().domain, "JSONDecoding");
    EXPECT_EQ(result.error().code, static_cast<int>(DecodingErrorCode::dataCorrupted))
        << result.error().description;
  }
  // An escaped NUL inside a string is ordinary JSON.
  const auto escaped = decodeMobileActivityResponse(R"({"ok":true,"error":"a\u0000b"})");
  ASSERT_TRUE(escaped) << escaped.error().description;
  EXPECT_EQ(escaped->error, std::string("a\0b", 3));
}

}  // namespace
}  // namespace orvix
