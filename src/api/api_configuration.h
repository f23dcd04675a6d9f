#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace orvix {

// What an OrvixMobileAPI is built from. The shared client reads it once per process from the
// environment; tests build their own.
struct ApiConfiguration {
  // Where every request path is resolved. Taken exactly as given (no trimming); when it is not an
  // absolute http(s) URL, or is plain http to a host other than a loopback address, the client
  // sends nothing and fails every request.
  std::string baseURL;
  // "local", "preview", "staging" or "production"; anything else counts as "production".
  std::string environment = "production";
  // The request time-out: how long a request may go without progress (connecting, or no byte
  // sent or received) before it fails. A slow but steady response is never cut off by it.
  std::chrono::milliseconds requestTimeout = std::chrono::seconds(20);

  // ORVIX_API_BASE_URL (default: `defaultBaseURL()`) and ORVIX_ENVIRONMENT (normalised as
  // `normalizedEnvironment`, default "production"), read now.
  static ApiConfiguration fromEnvironment();

  // The service's public web origin, fixed at build time.
  static std::string defaultBaseURL();
};

// Lower-cased, and kept when it is one of the four stage names; otherwise "production".
std::string normalizedEnvironment(std::string_view environment);

}  // namespace orvix
