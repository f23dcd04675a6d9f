#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvix {

// One HTTP request as the API client needs it, with what the network thread may spend on it.
// Redirects are followed as a phone's default HTTP client does (see NetworkThread), so the
// request that reaches the last server may differ from this one in address and method.
struct HttpTransfer {
  std::string url;  // absolute http or https
  std::string method;
  std::vector<std::string> headers;  // "Name: value", sent with every request of the transfer
  std::optional<std::string> body;
  // Headers that describe the body ("Content-Type: ..."): sent only while a request carries the
  // body, so a redirect that turns a POST into a GET drops them together with it.
  std::vector<std::string> bodyHeaders;

  // The phone platform's request time-out: connecting may take this long, and after that the
  // transfer fails only when this long passes with no byte sent or received. Every byte resets it.
  std::chrono::milliseconds timeout = std::chrono::seconds(20);
  // How long the whole transfer may take, redirects included, however steadily bytes arrive.
  // None: only `timeout` and cancellation end it.
  std::optional<std::chrono::milliseconds> deadline;

  // Whether a redirect may lead to plain http, and then only to a loopback host. Off for an https
  // base, so that a redirect can never downgrade the connection.
  bool allowPlainHttpRedirects = false;

  // The most of a final response's body that is kept, after content decoding: for a status of
  // 200-299, and for any other. A body that would pass its bound fails the transfer as soon as it
  // does (a "CURLE" 63 error), and one announced longer fails before it is read. A content-coded
  // body is kept as it comes, up to codedBodyLimit() of its bound, and decoded later (see
  // decodeContent) within the bound itself.
  std::size_t successBodyLimit = std::size_t{32} << 20;
  std::size_t failureBodyLimit = std::size_t{64} << 10;
  // When false, a response of 200-299 ends the transfer as soon as its headers are in: its body
  // is never read, so nothing of it is kept or decoded.
  bool readSuccessBody = true;
};

struct HttpResponse {
  long status = 0;  // of the last response, after redirects
  // As it was sent, in the content codings that `contentEncoding` lists ("gzip", say; empty for
  // none); empty when the body was not read.
  std::string body;
  std::string contentEncoding;
  // The most of the body that may be kept once it is decoded: the transfer's bound for this
  // response's status.
  std::size_t bodyLimit = 0;
};

}  // namespace orvix
