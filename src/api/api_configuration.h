#pragma once

#include <chrono>
#include <cstddef>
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
  // How long the exchange of one tracked event may take in all, redirects included. The request
  // time-out alone lets a server that sends a byte now and then keep an event alive for ever.
  std::chrono::milliseconds eventDeadline = std::chrono::seconds(60);
  // How long the activity load may take in all, redirects included: the time the Activity screen
  // may show "Loading activity". Without it a server that sends an interim response or a body
  // byte now and then, each within the request time-out, keeps the load going for ever.
  std::chrono::milliseconds activityDeadline = std::chrono::seconds(60);
  // How many reported events may be on their way at once; an event reported while this many are
  // still unsent is dropped, as one that the server never answers is.
  std::size_t maximumUnsentEvents = 64;

  // ORVIX_API_BASE_URL (default: `defaultBaseURL()`) and ORVIX_ENVIRONMENT (normalised as
  // `normalizedEnvironment`, default "production"), read now.
  static ApiConfiguration fromEnvironment();

  // The service's public web origin, fixed at build time.
  static std::string defaultBaseURL();
};

// Lower-cased, and kept when it is one of the four stage names; otherwise "production".
std::string normalizedEnvironment(std::string_view environment);

}  // namespace orvix
