#pragma once

#include <optional>
#include <string>

namespace orvix {

// Reports one user event to the service without ever making the caller wait or fail.
//
// With an empty wallet address nothing happens at all (a string of spaces is not empty and is
// sent). Otherwise one job goes to the background worker pool; it posts the event through
// OrvixMobileAPI::shared() with no transaction hash and no order id, and drops any failure: no
// retry, no queue, no message, no log. Two calls are two independent requests that may arrive in
// either order, each with its own idempotency key. Safe to call from any thread.
void trackMobile(const std::string& walletAddress, const std::string& type,
                 std::optional<std::string> asset = std::nullopt,
                 std::optional<std::string> amount = std::nullopt,
                 std::optional<std::string> status = std::nullopt);

}  // namespace orvix
