#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "api/activity_response_reading.h"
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

// The quick reader and the strict one agree: on every text that the strict one accepts and
// simdjson takes as JSON, the quick one gives the same response (so valid responses keep their
// speed); on every text that the strict one refuses, it gives nothing (so the error is the strict
// one's); and text that only the strict one takes as JSON still decodes, through it.
TEST(ActivityDecoding, QuickAndStrictReadersAgree) {
  enum class Expect { same, refused, strictOnly };
  const std::string deep = std::string(2000, '[') + std::string(2000, ']');
  const struct {
    std::string json;
    Expect expect;
  } cases[] = {
      {R"({"ok":true})", Expect::same},
      {R"({"ok":false,"error":"wallet unknown","events":null,"rampOrders":[]})", Expect::same},
      // Escapes, a surrogate pair, an escaped NUL and text beyond ASCII, in keys and values.
      {R"({"ok":true,"events":[{"id":"\u00e9\ud83d\ude00\u0000\"\\\/\b\f\n\r\t",)"
       R"("type":"é😀","createdAt":"c","\u0061sset":"via escaped key"}]})",
       Expect::same},
      // Last value of a key given twice; an optional given then nulled; a list given twice.
      {R"({"ok":false,"ok":true,"events":[{"id":"a","id":"b","type":"t","asset":"x",)"
       R"("asset":null,"createdAt":"c"}],"rampOrders":[{"orderId":"1","flow":"f","status":"s"}],)"
       R"("rampOrders":[],"error":"e","error":null})",
       Expect::same},
      // Unknown keys hold anything at all.
      {R"({"ok":true,"x":{"y":[1,-2.5e-3,true,null,{"z":"w"}]},"events":[{"id":"a","type":"t",)"
       R"("createdAt":"c","extra":[[]]}],"n":18446744073709551615})",
       Expect::same},
      // Refused by both: wrong types, also in a value later replaced; missing keys; bad JSON.
      {R"({"ok":true,"events":[{"id":5,"id":"a","type":"t","createdAt":"c"}]})", Expect::refused},
      {R"({"ok":true,"events":[{"id":"a","type":"t"}]})", Expect::refused},
      {R"({"ok":true,"events":[{"id":"a","type":null,"createdAt":"c"}]})", Expect::refused},
      {R"({"ok":true,"rampOrders":[{"orderId":"o","flow":"f","status":"s","amount":7}]})",
       Expect::refused},
      {R"({"ok":true,"events":[null]})", Expect::refused},
      {R"({"ok":"true"})", Expect::refused},
      {R"({"events":[]})", Expect::refused},
      {R"([{"ok":true}])", Expect::refused},
      {R"({"ok":true,"error":"\ud800"})", Expect::refused},
      {R"({"ok":true,"error":"\udc00"})", Expect::refused},
      {R"({"ok":true,"error":"\ud800\u0041"})", Expect::refused},
      {R"({"ok":true,"x":[tru]})", Expect::refused},
      {R"({"ok":true,"x":[1,]})", Expect::refused},
      {R"({"ok":true,"x":01})", Expect::refused},
      {"{\"ok\":true,\"x\xC3\x28\":1}", Expect::refused},
      {R"({"ok":true} {})", Expect::refused},
      {R"({"ok":true,"x":1e400})", Expect::refused},
      // Only the strict reader takes these as JSON.
      {"\xEF\xBB\xBF{\"ok\":true}", Expect::strictOnly},
      {R"({"ok":true,"x":184467440737095516160})", Expect::strictOnly},
      {R"({"ok":true,"x":)" + deep + "}", Expect::strictOnly},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.json.substr(0, 120));
    const auto quick = readActivityResponseQuickly(row.json);
    const auto strict = readActivityResponseStrictly(row.json);
    const auto decoded = decodeMobileActivityResponse(row.json);
    switch (row.expect) {
      case Expect::same:
        ASSERT_TRUE(strict) << strict.error().description;
        ASSERT_TRUE(quick);
        EXPECT_EQ(*quick, *strict);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, *strict);
        break;
      case Expect::refused:
        EXPECT_FALSE(quick);
        ASSERT_FALSE(strict);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), strict.error());
        break;
      case Expect::strictOnly:
        EXPECT_FALSE(quick);
        ASSERT_TRUE(strict) << strict.error().description;
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, *strict);
        break;
    }
  }
}

// A parser keeps its buffers for small documents only; a large one read between small ones
// changes nothing in what they decode to.
TEST(ActivityDecoding, QuickReaderIsTheSameAfterALargeDocument) {
  std::string large = R"({"ok":true,"events":[)";
  for (int i = 0; i < 20000; ++i) {
    if (i > 0) large += ',';
    large += R"({"id":"e)" + std::to_string(i) + R"(","type":"t","createdAt":"2024-05-01"})";
  }
  large += "]}";
  const std::string small =
      R"({"ok":true,"rampOrders":[{"orderId":"o","flow":"card","status":"s"}]})";
  const auto before = readActivityResponseQuickly(small);
  const auto big = readActivityResponseQuickly(large);
  const auto after = readActivityResponseQuickly(small);
  ASSERT_TRUE(before && big && after);
  EXPECT_EQ(big->events->size(), 20000u);
  EXPECT_EQ(big->events->back().id, "e19999");
  EXPECT_EQ(*after, *before);
  EXPECT_EQ(after->rampOrders->front().flow, "card");
}

// A list holds at most its bound of records, however little JSON each takes: one more fails the
// whole response, as corrupt data that names the list. Both readers hold to it.
TEST(ActivityDecoding, EachListHoldsAtMostItsBoundOfRecords) {
  const auto listOf = [](const char* key, const char* record, std::size_t count) {
    std::string text = std::string(R"({"ok":true,")") + key + R"(":[)";
    text.reserve(text.size() + count * (std::strlen(record) + 1) + 2);
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) text += ',';
      text += record;
    }
    return text + "]}";
  };
  const struct {
    const char* key;
    const char* record;
  } lists[] = {
      {"events", R"({"id":"","type":"","createdAt":""})"},
      {"rampOrders", R"({"orderId":"","flow":"","status":""})"},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.key);
    const std::string full = listOf(list.key, list.record, mostRecordsPerList);
    const auto decoded = decodeMobileActivityResponse(full);
    ASSERT_TRUE(decoded) << decoded.error().description;
    const size_t count = decoded->events ? decoded->events->size() : decoded->rampOrders->size();
    EXPECT_EQ(count, mostRecordsPerList);
    const auto quick = readActivityResponseQuickly(full);
    ASSERT_TRUE(quick) << "a list at its bound is an ordinary response";
    EXPECT_TRUE(*quick == *decoded);

    const std::string over = listOf(list.key, list.record, mostRecordsPerList + 1);
    const auto refused = decodeMobileActivityResponse(over);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().domain, "JSONDecoding");
    EXPECT_EQ(refused.error().code, static_cast<int>(DecodingErrorCode::dataCorrupted));
    EXPECT_NE(refused.error().description.find(list.key), std::string::npos)
        << refused.error().description;
    EXPECT_FALSE(readActivityResponseQuickly(over));
    EXPECT_EQ(readActivityResponseStrictly(over).error(), refused.error());
  }
}

}  // namespace
}  // namespace orvix
