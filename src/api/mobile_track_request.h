#pragma once

#include <optional>
#include <string>

#include "api/result.h"

namespace orvix {

// The body posted to "/api/mobile/track": one user event. Built memberwise in field order;
// `source` is not a field because it is always "ios".
struct MobileTrackRequest {
  static constexpr const char* source = "ios";

  std::string walletAddress;
  std::string type;
  std::optional<std::string> txHash;
  std::optional<std::string> orderId;
  std::optional<std::string> asset;
  std::optional<std::string> amount;
  std::optional<std::string> status;
  std::string environment;

  bool operator==(const MobileTrackRequest&) const = default;
};

// The request as a JSON object. Absent optionals are left out (never null); an empty string is
// present. Fails with a "JSONEncoding" error when a string is not valid UTF-8.
Result<std::string> encodeJSON(const MobileTrackRequest& request);

}  // namespace orvix
