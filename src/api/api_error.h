#pragma once

#include <string>

namespace orvix {

// An error as a value: who raised it (`domain`), a number that is meaningful within that domain
// (`code`) and a text for people (`description`). Callers compare domain and code, never the text.
//
// The domains this client reports:
// - "OrvixMobileAPI": the client's own failures. Code 1 for every HTTP status outside 200-299
//   (description: the response body as UTF-8 text), for an interim status (1xx) that ends the
//   exchange (description names the status), for an activity answer whose `ok` is false
//   (description: its `error` text) and for a base URL or request path that cannot be used
//   (description names ORVIX_API_BASE_URL).
// - "CURLE": the transport (libcurl) failed; `code` is the CURLcode, e.g. 7 connection refused,
//   18 body cut short, 28 time-out (connecting, no data for the whole request time-out, or an
//   event or activity load not finished by its deadline), 1 a redirect to a scheme or host that is
//   not allowed, 47 too many redirects, 56 a response header too large, 63 a response body larger
//   than what the request keeps of it.
// - "CURLM": libcurl's transfer loop failed; `code` is the CURLMcode.
// - "JSONDecoding": the response is not the expected JSON; codes in `DecodingErrorCode`.
// - "JSONEncoding": a request could not be written as JSON (a string that is not UTF-8).
// - "Cancellation": the caller's cancellation token ended the request; code 1.
// - "UUID": the system random source failed while making an idempotency key; code 1.
struct ApiError {
  std::string domain;
  int code = 0;
  std::string description;

  bool operator==(const ApiError&) const = default;
};

namespace errorDomain {
inline constexpr const char* orvixMobileAPI = "OrvixMobileAPI";
inline constexpr const char* transport = "CURLE";
inline constexpr const char* transferLoop = "CURLM";
inline constexpr const char* jsonDecoding = "JSONDecoding";
inline constexpr const char* jsonEncoding = "JSONEncoding";
inline constexpr const char* cancellation = "Cancellation";
inline constexpr const char* uuid = "UUID";
}  // namespace errorDomain

// Codes of the "JSONDecoding" domain, after the kinds of decoding failure.
enum class DecodingErrorCode : int {
  dataCorrupted = 1,  // not JSON at all, or not UTF-8
  keyNotFound = 2,    // a required key is missing
  valueNotFound = 3,  // a required key holds null
  typeMismatch = 4,   // a key holds a value of another JSON type
};

}  // namespace orvix
