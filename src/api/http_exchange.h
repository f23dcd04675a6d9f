#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "api/curl_library.h"
#include "api/http_transfer.h"
#include "api/result.h"

namespace orvix {

// A response that asks to be sent elsewhere: one of 301, 302, 303, 307 or 308 with a "Location".
struct Redirect {
  long status = 0;
  std::string location;  // absolute, resolved against the address that answered
};

// How one exchange ended: a final response, a redirect to follow, or an error.
using ExchangeOutcome = std::variant<HttpResponse, Redirect, ApiError>;

// One request and its response on a libcurl easy handle that the network thread's multi handle
// drives. It holds everything libcurl's callbacks touch, so it stays where it was made (neither
// copied nor moved) and must be taken out of the multi handle before it is destroyed.
//
// What it keeps: of a final response, the body as it comes, up to the transfer's bound for that
// status (nothing at all when a success body is not to be read), with its content codings left
// for the thread that asked to undo; of a redirect, only its "Location"
// (the exchange ends as soon as the redirect's header is in, its body unread); of a response
// header, nothing beyond 100 KB, the most it accepts. Redirects are not followed here: libcurl
// is told not to, so that the network thread can check where each one leads before it connects.
class HttpExchange {
 public:
  using Clock = std::chrono::steady_clock;

  // The largest response header (status line and fields of one response) that is accepted.
  static constexpr std::size_t largestHeader = std::size_t{100} << 10;

  // A handle prepared to send `request`. Fails with a "CURLE" error when libcurl refuses it.
  static Result<std::unique_ptr<HttpExchange>> open(const HttpTransfer& request);

  // Reserved for open(), which may fail; the key keeps everyone else out.
  class Key {
    friend class HttpExchange;
    Key() = default;
  };
  HttpExchange(Key, const HttpTransfer& request);
  ~HttpExchange();
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  CURL* handle() const { return easy_.get(); }
  // When a byte last went either way, or the connection became ready (the time spent connecting
  // is bounded by libcurl's connect time-out instead).
  Clock::time_point lastActivity() const { return lastActivity_; }

  // What the exchange amounts to, once the multi handle reports it done with `code`.
  ExchangeOutcome finish(CURLcode code);

 private:
  // Why a callback ended the exchange before libcurl would have.
  enum class Stop {
    none,
    redirect,
    badLocation,
    successBodyNotRead,
    bodyTooLarge,
    headerTooLarge,
    interimEnd,  // an interim response (1xx) was the last one: 101, or data after a 1xx
  };

  struct EasyDeleter {
    void operator()(CURL* easy) const { curlLibrary()->easy_cleanup(easy); }
  };
  struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curlLibrary()->slist_free_all(list); }
  };

  CURLcode configure(const HttpTransfer& request);

  bool onHeaderLine(std::string_view line);
  bool onHeaderEnd();
  bool onBody(std::string_view data);
  void onProgress(curl_off_t downloaded, curl_off_t uploaded);
  void touch() { lastActivity_ = Clock::now(); }

  static size_t receiveHeader(char* data, size_t size, size_t count, void* context);
  static size_t receiveBody(char* data, size_t size, size_t count, void* context);
  static int reportProgress(void* context, curl_off_t, curl_off_t downloaded, curl_off_t,
                            curl_off_t uploaded);
  static int connectionReady(void* context, char*, char*, int, int);

  std::unique_ptr<CURL, EasyDeleter> easy_;
  std::unique_ptr<curl_slist, HeaderListDeleter> headers_;
  char errorText_[CURL_ERROR_SIZE] = {};

  const std::size_t successBodyLimit_;
  const std::size_t failureBodyLimit_;
  const bool readSuccessBody_;

  Clock::time_point lastActivity_ = Clock::now();
  curl_off_t downloaded_ = 0;
  curl_off_t uploaded_ = 0;

  // The response being received; a status line starts the next one (after an interim response).
  long status_ = 0;
  std::size_t headerBytes_ = 0;
  bool headerComplete_ = false;
  std::string contentEncoding_;  // every "Content-Encoding" field's value, joined by commas
  bool contentEncoded_ = false;
  std::optional<std::string> location_;
  std::size_t bodyLimit_ = 0;  // of the decoded body
  std::size_t keptLimit_ = 0;  // of the body as it comes, coded or not
  std::string body_;

  Stop stop_ = Stop::none;
  std::string redirectTarget_;
};

}  // namespace orvix
