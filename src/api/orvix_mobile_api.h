#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "api/api_configuration.h"
#include "api/api_error.h"
#include "api/mobile_activity_response.h"
#include "api/result.h"
#include "platform/cancellation.h"

namespace orvix {

// The app's only network client: JSON over HTTPS to the service's mobile API.
//
// Immutable after construction, so any number of calls may run at once on any threads without
// locking. Every call blocks its thread until the exchange ends: run it on background work, never
// on the main thread. Errors come back as values (see ApiError for the domains); nothing is
// retried, cached or queued.
class OrvixMobileAPI {
 public:
  // Uses `configuration` as given, apart from normalising the environment name. A base URL that
  // cannot be used makes every request fail at once, without sending anything.
  explicit OrvixMobileAPI(ApiConfiguration configuration);

  OrvixMobileAPI(const OrvixMobileAPI&) = delete;
  OrvixMobileAPI& operator=(const OrvixMobileAPI&) = delete;

  // The process-wide client, created on first use from ApiConfiguration::fromEnvironment() (so
  // the environment is read once per process) and never destroyed. Safe to call first from
  // several threads at once.
  static const OrvixMobileAPI& shared();

  // Posts one MobileTrackRequest (source "ios", this client's environment) to
  // "/api/mobile/track". The response body is ignored.
  Result<void> track(const std::string& walletAddress, const std::string& type,
                     const std::optional<std::string>& txHash,
                     const std::optional<std::string>& orderId,
                     const std::optional<std::string>& asset,
                     const std::optional<std::string>& amount,
                     const std::optional<std::string>& status,
                     const platform::CancellationToken& cancellation = {}) const;

  // Loads the wallet's events and ramp orders from "/api/mobile/activity". The address is
  // percent-encoded with everything outside the unreserved set escaped, so no address can add or
  // change query parameters; an address that cannot be escaped (over 8 MB) fails without being
  // sent. The response's `ok` and `error` are left to the caller.
  Result<MobileActivityResponse> activity(
      const std::string& walletAddress, const platform::CancellationToken& cancellation = {}) const;

  const std::string& baseURL() const { return baseURL_; }
  const std::string& environment() const { return environment_; }
  std::chrono::milliseconds requestTimeout() const { return requestTimeout_; }

 private:
  // The one request step behind both calls: resolves `path` against the base URL, sends the
  // "Accept" and "Origin" headers, and with a body also "Content-Type" and a new
  // "Idempotency-Key"; succeeds with the body for a final status of 200-299 and fails with an
  // "OrvixMobileAPI"/1 error carrying the body as text for any other status.
  Result<std::string> request(const std::string& path, const std::string& method,
                              std::optional<std::string> body,
                              const platform::CancellationToken& cancellation) const;

  std::string baseURL_;
  std::string environment_;
  std::chrono::milliseconds requestTimeout_;
  std::string origin_;                            // the "Origin" header's value
  std::optional<ApiError> configurationProblem_;  // set when the base URL cannot be used
};

}  // namespace orvix
