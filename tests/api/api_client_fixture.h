#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "api/orvix_mobile_api.h"
#include "support/loopback_server.h"

namespace orvix {

// A client aimed at `baseURL` with the product's own settings unless a test says otherwise.
inline std::unique_ptr<OrvixMobileAPI> clientFor(
    const std::string& baseURL, std::chrono::milliseconds timeout = std::chrono::seconds(20),
    const std::string& environment = "production") {
  return std::make_unique<OrvixMobileAPI>(ApiConfiguration{baseURL, environment, timeout});
}

// One tracked event with a wallet, an asset and a screen, the rest left out.
inline Result<void> trackBorrow(const OrvixMobileAPI& api) {
  return api.track("0xA11CE", "borrow_started", std::nullopt, std::nullopt, "USDC", std::nullopt,
                   "markets");
}

// A minimal valid activity body.
inline const char* const emptyActivity = R"({"ok":true,"events":[],"rampOrders":[]})";

}  // namespace orvix
