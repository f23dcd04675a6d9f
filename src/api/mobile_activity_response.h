#pragma once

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

// Strict decoding of a whole response:
// - the text must be UTF-8 JSON whose top level is an object;
// - a required key that is missing, null or of another JSON type fails the whole response;
// - an optional key may be missing or null (absent); of another type it fails the whole response;
// - keys this record does not know are ignored at every level; array order is kept.
// A failure is a "JSONDecoding" error (codes in DecodingErrorCode) whose description names the
// key path, such as `events[3].amount`.
Result<MobileActivityResponse> decodeMobileActivityResponse(std::string_view json);

}  // namespace orvix
