#include "api/http_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace orvix {
namespace {

using Clock = std::chrono::steady_clock;

// No response body is taken at its word beyond this when reserving memory for it up front.
constexpr curl_off_t largestReservation = curl_off_t{64} << 20;
constexpr long maximumRedirects = 16;
// How often the loop looks at the clock while nothing happens on the connection. Cancellation
// does not wait for it (it wakes the loop), the request time-out does.
constexpr std::chrono::milliseconds longestWait{100};

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct HeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// Keeps an easy handle in a multi handle for one scope; libcurl wants it removed before either
// is cleaned up.
class Attachment {
 public:
  Attachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
    code_ = curl_multi_add_handle(multi_, easy_);
  }
  ~Attachment() {
    if (code_ == CURLM_OK) curl_multi_remove_handle(multi_, easy_);
  }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;
  CURLMcode code() const { return code_; }

 private:
  CURLM* multi_;
  CURL* easy_;
  CURLMcode code_;
};

// Lets a cancelling thread interrupt curl_multi_poll; curl_multi_wakeup is the one call libcurl
// allows from another thread. A token keeps its callbacks for its whole life, longer than the
// transfer, so the callback holds the waker by shared_ptr and finds the handle gone afterwards.
class PollWaker {
 public:
  explicit PollWaker(CURLM* multi) : multi_(multi) {}
  void wake() {
    std::lock_guard lock(mutex_);
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
  }
  void retire() {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }

 private:
  std::mutex mutex_;
  CURLM* multi_;
};

class RetireOnExit {
 public:
  explicit RetireOnExit(std::shared_ptr<PollWaker> waker) : waker_(std::move(waker)) {}
  ~RetireOnExit() { waker_->retire(); }
  RetireOnExit(const RetireOnExit&) = delete;
  RetireOnExit& operator=(const RetireOnExit&) = delete;

 private:
  std::shared_ptr<PollWaker> waker_;
};

// What libcurl's callbacks share with the loop; all of it lives on the calling thread.
struct Exchange {
  CURL* easy = nullptr;
  const platform::CancellationToken* cancellation = nullptr;
  std::string body;
  Clock::time_point lastActivity = Clock::now();
  curl_off_t uploaded = 0;
};

size_t receiveBody(char* data, size_t size, size_t count, void* context) {
  auto& exchange = *static_cast<Exchange*>(context);
  const size_t length = size * count;
  if (exchange.body.empty()) {
    curl_off_t announced = -1;
    curl_easy_getinfo(exchange.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > 0) {
      exchange.body.reserve(static_cast<size_t>(std::min(announced, largestReservation)));
    }
  }
  exchange.body.append(data, length);
  exchange.lastActivity = Clock::now();
  return length;
}

size_t receiveHeader(char* data, size_t size, size_t count, void* context) {
  auto& exchange = *static_cast<Exchange*>(context);
  const size_t length = size * count;
  // A status line starts a new response (after a redirect, an interim or an authentication
  // response); only the last response's body is the result.
  if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) exchange.body.clear();
  exchange.lastActivity = Clock::now();
  return length;
}

int reportProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploadedNow) {
  auto& exchange = *static_cast<Exchange*>(context);
  if (exchange.cancellation->isCancelled()) return 1;  // aborts with CURLE_ABORTED_BY_CALLBACK
  if (uploadedNow != exchange.uploaded) {
    exchange.uploaded = uploadedNow;
    exchange.lastActivity = Clock::now();
  }
  return 0;
}

// Called once a connection is ready (connected, TLS done, or reused), before the request goes
// out: the time spent connecting no longer counts towards the time without progress.
int connectionReady(void* context, char*, char*, int, int) {
  static_cast<Exchange*>(context)->lastActivity = Clock::now();
  return CURL_PREREQFUNC_OK;
}

// Collects the first failure of a run of curl_easy_setopt calls.
class Options {
 public:
  explicit Options(CURL* easy) : easy_(easy) {}
  template <class Value>
  void set(CURLoption option, Value value) {
    if (code_ == CURLE_OK) code_ = curl_easy_setopt(easy_, option, value);
  }
  CURLcode code() const { return code_; }

 private:
  CURL* easy_;
  CURLcode code_ = CURLE_OK;
};

ApiError transportError(CURLcode code, const char* detail) {
  std::string description = curl_easy_strerror(code);
  std::string extra(detail);
  while (!extra.empty() && (extra.back() == '\n' || extra.back() == '\r')) extra.pop_back();
  if (!extra.empty() && extra != description) description += ": " + extra;
  return ApiError{errorDomain::transport, static_cast<int>(code), std::move(description)};
}

ApiError loopError(CURLMcode code) {
  return ApiError{errorDomain::transferLoop, static_cast<int>(code), curl_multi_strerror(code)};
}

ApiError cancelledError() {
  return ApiError{errorDomain::cancellation, 1, "The request was cancelled."};
}

ApiError timedOutError(std::chrono::milliseconds timeout) {
  return ApiError{errorDomain::transport, static_cast<int>(CURLE_OPERATION_TIMEDOUT),
                  std::string(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)) + ": no data for " +
                      std::to_string(timeout.count()) + " ms"};
}

// curl_global_init must not run on two threads at once; the function-local static runs it
// exactly once, on whichever thread sends first.
CURLcode curlReady() {
  static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
  return initialized;
}

CURLcode configure(CURL* easy, const HttpTransfer& transfer, curl_slist* headers,
                   Exchange& exchange, char* errorText) {
  Options options(easy);
  options.set(CURLOPT_ERRORBUFFER, errorText);
  options.set(CURLOPT_URL, transfer.url.c_str());
  options.set(CURLOPT_PROTOCOLS_STR, "http,https");
  options.set(CURLOPT_REDIR_PROTOCOLS_STR,
              transfer.allowPlainHttpRedirects ? "http,https" : "https");
  options.set(CURLOPT_FOLLOWLOCATION, 1L);
  options.set(CURLOPT_MAXREDIRS, maximumRedirects);
  options.set(CURLOPT_ACCEPT_ENCODING, "");  // every encoding this libcurl can decode
  options.set(CURLOPT_SSL_VERIFYPEER, 1L);
  options.set(CURLOPT_SSL_VERIFYHOST, 2L);
  options.set(CURLOPT_NOSIGNAL, 1L);  // several threads send; no SIGALRM for name lookups
  options.set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(transfer.timeout.count()));
  options.set(CURLOPT_HTTPHEADER, headers);

  // POST and GET are set by their own options rather than as a custom method, so that libcurl
  // changes a POST into a GET after a 301, 302 or 303 the way browsers and phones do.
  const bool hasBody = transfer.body.has_value();
  if (transfer.method == "GET" && !hasBody) {
    options.set(CURLOPT_HTTPGET, 1L);
  } else if (transfer.method == "HEAD" && !hasBody) {
    options.set(CURLOPT_NOBODY, 1L);
  } else {
    if (transfer.method == "POST") {
      options.set(CURLOPT_POST, 1L);
    } else {
      options.set(CURLOPT_CUSTOMREQUEST, transfer.method.c_str());
    }
    if (hasBody) {
      options.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body->size()));
      options.set(CURLOPT_POSTFIELDS, transfer.body->data());
    }
  }

  options.set(CURLOPT_WRITEFUNCTION, &receiveBody);
  options.set(CURLOPT_WRITEDATA, &exchange);
  options.set(CURLOPT_HEADERFUNCTION, &receiveHeader);
  options.set(CURLOPT_HEADERDATA, &exchange);
  options.set(CURLOPT_NOPROGRESS, 0L);
  options.set(CURLOPT_XFERINFOFUNCTION, &reportProgress);
  options.set(CURLOPT_XFERINFODATA, &exchange);
  options.set(CURLOPT_PREREQFUNCTION, &connectionReady);
  options.set(CURLOPT_PREREQDATA, &exchange);
  return options.code();
}

}  // namespace

Result<HttpResponse> performHttpTransfer(const HttpTransfer& transfer,
                                         const platform::CancellationToken& cancellation) {
  if (cancellation.isCancelled()) return cancelledError();
  if (const CURLcode ready = curlReady(); ready != CURLE_OK) return transportError(ready, "");

  HeaderList headers;
  for (const std::string& header : transfer.headers) {
    curl_slist* longer = curl_slist_append(headers.get(), header.c_str());
    if (longer == nullptr) return transportError(CURLE_OUT_OF_MEMORY, "");
    static_cast<void>(headers.release());
    headers.reset(longer);
  }
  // Declared before the handles so that they outlive them: libcurl holds pointers to both.
  char errorText[CURL_ERROR_SIZE] = {};
  Exchange exchange;
  exchange.cancellation = &cancellation;

  const EasyHandle easy(curl_easy_init());
  const MultiHandle multi(curl_multi_init());
  if (!easy || !multi) return transportError(CURLE_OUT_OF_MEMORY, "");
  exchange.easy = easy.get();
  if (const CURLcode configured =
          configure(easy.get(), transfer, headers.get(), exchange, errorText);
      configured != CURLE_OK) {
    return transportError(configured, errorText);
  }

  const Attachment attachment(multi.get(), easy.get());
  if (attachment.code() != CURLM_OK) return loopError(attachment.code());
  const auto waker = std::make_shared<PollWaker>(multi.get());
  const RetireOnExit retire(waker);
  cancellation.onCancel([waker] { waker->wake(); });

  exchange.lastActivity = Clock::now();
  for (;;) {
    int running = 0;
    if (const CURLMcode performed = curl_multi_perform(multi.get(), &running);
        performed != CURLM_OK) {
      return loopError(performed);
    }
    if (running == 0) break;
    if (cancellation.isCancelled()) return cancelledError();
    const auto quiet = Clock::now() - exchange.lastActivity;
    if (quiet >= transfer.timeout) return timedOutError(transfer.timeout);
    const auto untilTimeout =
        std::chrono::ceil<std::chrono::milliseconds>(transfer.timeout - quiet);
    const auto wait = std::clamp(untilTimeout, std::chrono::milliseconds(1), longestWait);
    if (const CURLMcode polled =
            curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(wait.count()), nullptr);
        polled != CURLM_OK) {
      return loopError(polled);
    }
  }

  CURLcode result = CURLE_OK;
  int queued = 0;
  while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }
  if (result == CURLE_ABORTED_BY_CALLBACK && cancellation.isCancelled()) return cancelledError();
  if (result != CURLE_OK) return transportError(result, errorText);

  long status = 0;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
  return HttpResponse{status, std::move(exchange.body)};
}

}  // namespace orvix
