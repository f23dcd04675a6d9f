#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "api/result.h"
#include "platform/cancellation.h"

namespace orvix {

// One HTTP exchange as the API client needs it, carried out by libcurl.
struct HttpTransfer {
  std::string url;  // absolute http or https
  std::string method;
  std::vector<std::string> headers;  // "Name: value"
  std::optional<std::string> body;
  // The phone platform's request time-out: connecting may take this long, and after that the
  // transfer fails only when this long passes with no byte sent or received. Every byte resets it.
  std::chrono::milliseconds timeout = std::chrono::seconds(20);
  // Whether redirects may lead to plain http. Off for an https base, so that a redirect can never
  // downgrade the connection.
  bool allowPlainHttpRedirects = false;
};

struct HttpResponse {
  long status = 0;   // of the last response, after redirects
  std::string body;  // decompressed
};

// Sends the request and waits for the whole response. Redirects are followed as a phone's
// default HTTP client does (at most 16; 301, 302 and 303 turn a POST into a GET; 307 and 308
// keep it), compressed bodies are accepted and decoded, TLS peers are always verified.
// Fails with a "CURLE" (or "CURLM") error from the transport, or a "Cancellation" error when
// `cancellation` is cancelled before or during the exchange; cancelling ends the exchange at
// once, from any thread.
Result<HttpResponse> performHttpTransfer(const HttpTransfer& transfer,
                                         const platform::CancellationToken& cancellation);

}  // namespace orvix
