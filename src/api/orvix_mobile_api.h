#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "api/api_configuration.h"
#include "api/api_error.h"
#include "api/http_transfer.h"
#include "api/mobile_activity_response.h"
#include "api/mobile_track_request.h"
#include "api/result.h"
#include "platform/cancellation.h"

namespace orvix {

// The app's only network client: JSON over HTTPS to the service's mobile API.
//
// Immutable after construction, so any number of calls may run at once on any threads without
// locking. Every transfer runs on the NetworkThread; `track` and `activity` block their caller
// until it ends (run them on background work, never on the main thread), `trackInBackground`
// does not. Errors come back as values (see ApiError for the domains); nothing is retried,
// cached or queued.
//
// What is kept of a response is bounded: an activity body up to 32 MB decoded (holding at most
// `mostRecordsPerList` records in each list), an error text up to 64 KB, and nothing of a
// successful `track` (its exchange ends when the status is in). A body over its bound fails the
// call at once with a "CURLE" 63 error, however it is compressed.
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
  // "/api/mobile/track". The response body is ignored, and not even read. The exchange may take
  // at most the configuration's `eventDeadline` in all.
  Result<void> track(const std::string& walletAddress, const std::string& type,
                     const std::optional<std::string>& txHash,
                     const std::optional<std::string>& orderId,
                     const std::optional<std::string>& asset,
                     const std::optional<std::string>& amount,
                     const std::optional<std::string>& status,
                     const platform::CancellationToken& cancellation = {}) const;

  // `track` without waiting: hands the event to the network thread and returns. The request is
  // built there (its JSON, its idempotency key), so the caller pays for copying the event and
  // nothing more. `done` runs once with the outcome, on the network thread (see
  // NetworkThread::start for what it may do there), or on this thread when the event cannot be
  // handed over at all. The client must outlive `done`'s call: a caller that may release it
  // keeps it alive in `done`.
  void trackInBackground(MobileTrackRequest event, std::function<void(Result<void>)> done) const;

  // Loads the wallet's events and ramp orders from "/api/mobile/activity". The address is
  // percent-encoded with everything outside the unreserved set escaped, so no address can add or
  // change query parameters. The exchange may take at most the configuration's
  // `activityDeadline` in all. The response's `ok` and `error` are left to the caller.
  Result<MobileActivityResponse> activity(
      const std::string& walletAddress, const platform::CancellationToken& cancellation = {}) const;

  const std::string& baseURL() const { return baseURL_; }
  const std::string& environment() const { return environment_; }
  std::chrono::milliseconds requestTimeout() const { return requestTimeout_; }
  std::chrono::milliseconds eventDeadline() const { return eventDeadline_; }
  std::chrono::milliseconds activityDeadline() const { return activityDeadline_; }
  std::size_t maximumUnsentEvents() const { return maximumUnsentEvents_; }

 private:
  // The one request step behind every call, up to the network: resolves `path` against the base
  // URL, sends the "Accept" and "Origin" headers, and with a body also "Content-Type" and a new
  // "Idempotency-Key" (neither goes out on a request without the body). The status rule is
  // `responseBody`'s.
  Result<HttpTransfer> request(const std::string& path, const std::string& method,
                               std::optional<std::string> body) const;
  // The request for one tracked event, whose environment this sets to the client's.
  Result<HttpTransfer> trackRequest(MobileTrackRequest event) const;

  std::string baseURL_;
  std::string environment_;
  std::chrono::milliseconds requestTimeout_;
  std::chrono::milliseconds eventDeadline_;
  std::chrono::milliseconds activityDeadline_;
  std::size_t maximumUnsentEvents_;

  // What the base URL gives every request. Worked out at the first request rather than when the
  // client is made: parsing a URL opens libcurl, which a session without requests never needs.
  struct BaseAddress {
    std::string origin;               // the "Origin" header's value
    std::optional<ApiError> problem;  // set when the base URL cannot be used
    Result<std::string> trackURL;     // "/api/mobile/track" resolved
  };
  const BaseAddress& baseAddress() const;
  mutable std::once_flag baseAddressOnce_;
  mutable std::optional<BaseAddress> baseAddress_;
};

}  // namespace orvix
