#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/mobile_activity_item.h"
#include "api/ramp_order_item.h"
#include "api/result.h"

namespace orvix {

// The body of "/api/mobile/activity". `ok` and `error` are the server's; this layer does not
// interpret them.
struct MobileActivityResponse {
  bool ok = false;
  std::optional<std::vector<MobileActivityItem>> events;
  std::optional<std::vector<RampOrderItem>> rampOrders;
  std::optional<std::string> error;

  bool operator==(const MobileActivityResponse&) const = default;
};

// The most records that one list of a response may hold. A record takes about 200 bytes of memory
// however few bytes of JSON it came from, so the body's bound alone would let one response fill
// several times its own size with records; no wallet's history comes near this many.
inline constexpr std::size_t mostRecordsPerList = 100'000;

// Strict decoding of a whole response:
// - the text must be UTF-8 JSON whose top level is an object;
// - a required key that is missing, null or of another JSON type fails the whole response;
// - an optional key may be missing or null (absent); of another type it fails the whole response;
// - keys this record does not know are ignored at every level; array order is kept;
// - a list of more than `mostRecordsPerList` elements fails the whole response (as corrupt data).
// Memory: besides the text and the records, a text over 4 MB takes next to nothing; a smaller one
// at most about 15 bytes for each of its bytes, for a moment.
// A failure is a "JSONDecoding" error (codes in DecodingErrorCode) whose description names the
// key path, such as `events[3].amount`.
Result<MobileActivityResponse> decodeMobileActivityResponse(std::string_view json);

}  // namespace orvix
