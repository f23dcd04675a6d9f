#include "api/http_exchange.h"

#include <strings.h>

#include <algorithm>
#include <new>

#include "api/content_decoding.h"
#include "api/transport_errors.h"
#include "api/url_reference.h"

namespace orvix {
namespace {

bool isInterimStatus(long status) {
  return status >= 100 && status <= 199;
}

bool isRedirectStatus(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The value of header line `line` ("Name: value\r\n") when its name is `name` (any letter
// case), without the spaces and line end around it.
std::optional<std::string_view> fieldValue(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':' ||
      strncasecmp(line.data(), name.data(), name.size()) != 0) {
    return std::nullopt;
  }
  std::string_view value = line.substr(name.size() + 1);
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!value.empty() && isSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && isSpace(value.back())) value.remove_suffix(1);
  return value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Collects the first failure of a run of curl_easy_setopt calls.
class Options {
 public:
  explicit Options(CURL* easy) : easy_(easy) {}
  template <class Value>
  void set(CURLoption option, Value value) {
    if (code_ == CURLE_OK) code_ = curlLibrary()->easy_setopt(easy_, option, value);
  }
  CURLcode code() const { return code_; }

 private:
  CURL* easy_;
  CURLcode code_ = CURLE_OK;
};

}  // namespace

HttpExchange::HttpExchange(Key, const HttpTransfer& request)
    : easy_(curlLibrary() != nullptr ? curlLibrary()->easy_init() : nullptr),
      successBodyLimit_(request.successBodyLimit),
      failureBodyLimit_(request.failureBodyLimit),
      readSuccessBody_(request.readSuccessBody) {}

HttpExchange::~HttpExchange() = default;

Result<std::unique_ptr<HttpExchange>> HttpExchange::open(const HttpTransfer& request) {
  auto exchange = std::make_unique<HttpExchange>(Key{}, request);
  if (!exchange->easy_) return transportError(CURLE_OUT_OF_MEMORY, "");
  if (const CURLcode code = exchange->configure(request); code != CURLE_OK) {
    return transportError(code, exchange->errorText_);
  }
  return exchange;
}

CURLcode HttpExchange::configure(const HttpTransfer& request) {
  const bool hasBody = request.body.has_value();
  std::vector<std::string> lines = request.headers;
  if (hasBody) {
    lines.insert(lines.end(), request.bodyHeaders.begin(), request.bodyHeaders.end());
    // An empty Expect header keeps libcurl from waiting for "100 Continue" on large bodies.
    lines.emplace_back("Expect:");
  }
  lines.push_back("Accept-Encoding: " + std::string(acceptedContentCodings));
  for (const std::string& line : lines) {
    curl_slist* longer = curlLibrary()->slist_append(headers_.get(), line.c_str());
    if (longer == nullptr) return CURLE_OUT_OF_MEMORY;
    static_cast<void>(headers_.release());
    headers_.reset(longer);
  }

  CURL* const easy = easy_.get();
  Options options(easy);
  options.set(CURLOPT_ERRORBUFFER, errorText_);
  options.set(CURLOPT_URL, request.url.c_str());
  options.set(CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects come back to the network thread, which checks each target before connecting.
  options.set(CURLOPT_FOLLOWLOCATION, 0L);
  // Bodies come as they are sent: decoding one is the asking thread's work (see decodeContent),
  // not the network thread's, which every other transfer shares.
  options.set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
  options.set(CURLOPT_SSL_VERIFYPEER, 1L);
  options.set(CURLOPT_SSL_VERIFYHOST, 2L);
  options.set(CURLOPT_NOSIGNAL, 1L);
  options.set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
  // Each exchange opens a connection of its own and closes it when it ends: exchanges are often
  // ended before their body is read (redirects, ignored bodies, bounds), and nothing one of them
  // leaves on a connection may reach the next.
  options.set(CURLOPT_FORBID_REUSE, 1L);
  // A proxy's answer to CONNECT is not the server's response.
  options.set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  options.set(CURLOPT_HTTPHEADER, headers_.get());

  if (request.method == "GET" && !hasBody) {
    options.set(CURLOPT_HTTPGET, 1L);
  } else {
    if (request.method == "POST") {
      options.set(CURLOPT_POST, 1L);
    } else {
      options.set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    const std::string_view body = hasBody ? std::string_view(*request.body) : std::string_view();
    options.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    options.set(CURLOPT_COPYPOSTFIELDS, body.data());
  }

  options.set(CURLOPT_HEADERFUNCTION, &HttpExchange::receiveHeader);
  options.set(CURLOPT_HEADERDATA, this);
  options.set(CURLOPT_WRITEFUNCTION, &HttpExchange::receiveBody);
  options.set(CURLOPT_WRITEDATA, this);
  options.set(CURLOPT_NOPROGRESS, 0L);
  options.set(CURLOPT_XFERINFOFUNCTION, &HttpExchange::reportProgress);
  options.set(CURLOPT_XFERINFODATA, this);
  options.set(CURLOPT_PREREQFUNCTION, &HttpExchange::connectionReady);
  options.set(CURLOPT_PREREQDATA, this);
  return options.code();
}

bool HttpExchange::onHeaderLine(std::string_view line) {
  touch();
  // A status line starts a new response: after an interim one (1xx) or the response to a
  // proxy's authentication.
  if (line.starts_with("HTTP/")) {
    headerBytes_ = 0;
    headerComplete_ = false;
    contentEncoding_.clear();
    contentEncoded_ = false;
    location_.reset();
    body_.clear();
  }
  headerBytes_ += line.size();
  if (headerBytes_ > largestHeader) {
    stop_ = Stop::headerTooLarge;
    return false;
  }
  if (line == "\r\n" || line == "\n") return onHeaderEnd();
  // The first "Location" counts, as libcurl has it.
  if (const auto location = fieldValue(line, "Location");
      location && !location->empty() && !location_) {
    location_ = std::string(*location);
  }
  if (const auto encoding = fieldValue(line, "Content-Encoding"); encoding && !encoding->empty()) {
    if (!contentEncoding_.empty()) contentEncoding_ += ", ";
    contentEncoding_ += *encoding;
    if (!equalsIgnoringCase(*encoding, "identity")) contentEncoded_ = true;
  }
  return true;
}

bool HttpExchange::onHeaderEnd() {
  headerComplete_ = true;
  curlLibrary()->easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status_);
  if (isInterimStatus(status_)) {
    // An interim response: the real one follows, except after 101 Switching Protocols, when
    // whatever comes next is no longer HTTP.
    if (status_ != 101) return true;
    stop_ = Stop::interimEnd;
    return false;
  }

  if (isRedirectStatus(status_) && location_) {
    const char* current = nullptr;
    curlLibrary()->easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &current);
    std::optional<std::string> target =
        current != nullptr ? resolveLocation(current, *location_) : std::nullopt;
    if (target) {
      redirectTarget_ = std::move(*target);
      stop_ = Stop::redirect;
    } else {
      stop_ = Stop::badLocation;
    }
    return false;  // the redirect's own body is never read
  }

  const bool success = status_ >= 200 && status_ <= 299;
  if (success && !readSuccessBody_) {
    stop_ = Stop::successBodyNotRead;
    return false;
  }
  bodyLimit_ = success ? successBodyLimit_ : failureBodyLimit_;
  keptLimit_ = contentEncoded_ ? codedBodyLimit(bodyLimit_) : bodyLimit_;
  curl_off_t announced = -1;
  curlLibrary()->easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  // A body that announces more than can be kept cannot fit. What it announces is believed only to
  // refuse it: the body is kept as it arrives, never in room set aside on the peer's word.
  if (announced > 0 && static_cast<std::size_t>(announced) > keptLimit_) {
    stop_ = Stop::bodyTooLarge;
    return false;
  }
  return true;
}

bool HttpExchange::onBody(std::string_view data) {
  touch();
  // Data where a response header should come: the interim response was the last one.
  if (isInterimStatus(status_)) {
    stop_ = Stop::interimEnd;
    return false;
  }
  if (data.size() > keptLimit_ - body_.size()) {
    stop_ = Stop::bodyTooLarge;
    return false;
  }
  body_.append(data);
  return true;
}

void HttpExchange::onProgress(curl_off_t downloaded, curl_off_t uploaded) {
  // Compressed bytes that decode to nothing yet still show that the peer is there.
  if (downloaded != downloaded_ || uploaded != uploaded_) {
    downloaded_ = downloaded;
    uploaded_ = uploaded;
    touch();
  }
}

ExchangeOutcome HttpExchange::finish(CURLcode code) {
  switch (stop_) {
    case Stop::redirect:
      return Redirect{status_, std::move(redirectTarget_)};
    case Stop::badLocation:
      return badLocationError();
    case Stop::successBodyNotRead:
      return HttpResponse{status_, {}, {}, 0};
    case Stop::bodyTooLarge:
      return bodyTooLargeError(bodyLimit_);
    case Stop::headerTooLarge:
      return headerTooLargeError(largestHeader);
    case Stop::interimEnd:
      return interimStatusError(status_);
    case Stop::none:
      break;
  }
  // libcurl holds one header line at most 100 KB long and answers a longer one as if memory had
  // run out; within a header that is what its "out of memory" means.
  if (code == CURLE_OUT_OF_MEMORY && !headerComplete_) return headerTooLargeError(largestHeader);
  // A connection closed after an interim response: libcurl calls that an empty reply, though the
  // server did answer, with a status that ended the exchange.
  if ((code == CURLE_GOT_NOTHING || code == CURLE_PARTIAL_FILE) && headerComplete_ &&
      isInterimStatus(status_)) {
    return interimStatusError(status_);
  }
  if (code != CURLE_OK) return transportError(code, errorText_);
  long status = 0;
  curlLibrary()->easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  if (isInterimStatus(status)) return interimStatusError(status);
  return HttpResponse{status, std::move(body_), std::move(contentEncoding_), bodyLimit_};
}

// libcurl's callbacks are C: nothing may be thrown through them. Running out of memory while
// keeping a body ends the exchange like any other failure to write.

size_t HttpExchange::receiveHeader(char* data, size_t size, size_t count, void* context) {
  const size_t length = size * count;
  try {
    return static_cast<HttpExchange*>(context)->onHeaderLine({data, length}) ? length : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

size_t HttpExchange::receiveBody(char* data, size_t size, size_t count, void* context) {
  const size_t length = size * count;
  try {
    return static_cast<HttpExchange*>(context)->onBody({data, length}) ? length : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int HttpExchange::reportProgress(void* context, curl_off_t, curl_off_t downloaded, curl_off_t,
                                 curl_off_t uploaded) {
  static_cast<HttpExchange*>(context)->onProgress(downloaded, uploaded);
  return 0;
}

int HttpExchange::connectionReady(void* context, char*, char*, int, int) {
  static_cast<HttpExchange*>(context)->touch();
  return CURL_PREREQFUNC_OK;
}

}  // namespace orvix
