#pragma once

#include <optional>
#include <string>

namespace orvix {

// One recorded wallet event as the activity endpoint returns it. Its `id` is also its identity
// in lists.
struct MobileActivityItem {
  std::string id;
  std::string type;
  std::optional<std::string> asset;
  std::optional<std::string> amount;
  std::optional<std::string> status;
  std::string createdAt;  // shown as received, never parsed as a date

  bool operator==(const MobileActivityItem&) const = default;
};

// The identity of an event in a list, under the same name as an order's (see RampOrderItem).
inline const std::string& identity(const MobileActivityItem& item) {
  return item.id;
}

}  // namespace orvix
