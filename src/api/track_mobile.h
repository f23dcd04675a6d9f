#pragma once

#include <optional>
#include <string>

namespace orvix {

// Reports one user event through EventTracker::shared() (see EventTracker::trackMobile): nothing
// for an empty wallet address, otherwise a background post whose failure is dropped.
void trackMobile(const std::string& walletAddress, const std::string& type,
                 std::optional<std::string> asset = std::nullopt,
                 std::optional<std::string> amount = std::nullopt,
                 std::optional<std::string> status = std::nullopt);

}  // namespace orvix
