#include "api/orvix_mobile_api.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "api/content_decoding.h"
#include "api/mobile_track_request.h"
#include "api/network_thread.h"
#include "api/query_encoding.h"
#include "api/url_reference.h"
#include "platform/utf8_text.h"
#include "platform/uuid.h"

namespace orvix {
namespace {

// The base string with every leading and trailing "/" removed, so a base that ends in "/" still
// sends a bare origin, and without the user information that the base may carry: a password in
// ORVIX_API_BASE_URL is no business of a header that goes wherever redirects lead.
std::string originOf(const std::string& baseURL) {
  const std::string base = withoutUserInformation(baseURL);
  const size_t first = base.find_first_not_of('/');
  if (first == std::string::npos) return "";
  const size_t last = base.find_last_not_of('/');
  return base.substr(first, last - first + 1);
}

constexpr const char* trackPath = "/api/mobile/track";

// An activity body is far smaller than this for any real wallet's history; an error text, which
// is only ever a description, far smaller than its bound.
constexpr std::size_t largestActivityBody = std::size_t{32} << 20;
constexpr std::size_t largestErrorText = std::size_t{64} << 10;

// The status rule: the body of a final status of 200-299; for any other status an
// "OrvixMobileAPI"/1 error whose description is the body as UTF-8 text (or "ORVIX request
// failed." when it is not UTF-8). Transport errors pass through unchanged.
Result<std::string> responseBody(Result<HttpResponse> response) {
  if (!response) return response.error();
  if (response->status >= 200 && response->status <= 299) return std::move(response->body);
  std::string description = platform::isValidUtf8(response->body)
                                ? std::move(response->body)
                                : std::string("ORVIX request failed.");
  return ApiError{errorDomain::orvixMobileAPI, 1, std::move(description)};
}

Result<void> nothingFrom(const Result<std::string>& body) {
  if (!body) return body.error();
  return {};
}

}  // namespace

OrvixMobileAPI::OrvixMobileAPI(ApiConfiguration configuration)
    : baseURL_(std::move(configuration.baseURL)),
      environment_(normalizedEnvironment(configuration.environment)),
      requestTimeout_(configuration.requestTimeout),
      eventDeadline_(configuration.eventDeadline),
      activityDeadline_(configuration.activityDeadline),
      maximumUnsentEvents_(configuration.maximumUnsentEvents) {}

const OrvixMobileAPI::BaseAddress& OrvixMobileAPI::baseAddress() const {
  std::call_once(baseAddressOnce_, [this] {
    baseAddress_.emplace(BaseAddress{originOf(baseURL_), baseURLProblem(baseURL_),
                                     resolveReference(baseURL_, trackPath)});
  });
  return *baseAddress_;
}

const OrvixMobileAPI& OrvixMobileAPI::shared() {
  // Never destroyed: background work still running at exit may be using it.
  static const OrvixMobileAPI* const client =
      std::make_unique<OrvixMobileAPI>(ApiConfiguration::fromEnvironment()).release();
  return *client;
}

Result<void> OrvixMobileAPI::track(const std::string& walletAddress, const std::string& type,
                                   const std::optional<std::string>& txHash,
                                   const std::optional<std::string>& orderId,
                                   const std::optional<std::string>& asset,
                                   const std::optional<std::string>& amount,
                                   const std::optional<std::string>& status,
                                   const platform::CancellationToken& cancellation) const {
  Result<HttpTransfer> transfer = trackRequest(
      MobileTrackRequest{walletAddress, type, txHash, orderId, asset, amount, status, {}});
  if (!transfer) return transfer.error();
  return nothingFrom(
      responseBody(NetworkThread::shared().perform(std::move(transfer).value(), cancellation)));
}

void OrvixMobileAPI::trackInBackground(MobileTrackRequest event,
                                       std::function<void(Result<void>)> done) const {
  NetworkThread::shared().start(
      [this, event = std::move(event)]() mutable { return trackRequest(std::move(event)); },
      [done = std::move(done)](Result<HttpResponse> response) {
        // Only an error text is read, and it is bounded at 64 KB decoded: cheap enough for the
        // network thread.
        done(nothingFrom(responseBody(withContentDecoded(std::move(response)))));
      });
}

Result<HttpTransfer> OrvixMobileAPI::trackRequest(MobileTrackRequest event) const {
  event.environment = environment_;
  Result<std::string> body = encodeJSON(event);
  if (!body) return body.error();
  Result<HttpTransfer> transfer = request(trackPath, "POST", std::move(body).value());
  if (!transfer) return transfer;
  transfer->deadline = eventDeadline_;
  transfer->readSuccessBody = false;  // ignored, so never read
  return transfer;
}

Result<MobileActivityResponse> OrvixMobileAPI::activity(
    const std::string& walletAddress, const platform::CancellationToken& cancellation) const {
  Result<HttpTransfer> transfer =
      request("/api/mobile/activity?walletAddress=" + percentEncodedQueryValue(walletAddress),
              "GET", std::nullopt);
  if (!transfer) return transfer.error();
  transfer->successBodyLimit = largestActivityBody;
  transfer->deadline = activityDeadline_;
  const Result<std::string> body =
      responseBody(NetworkThread::shared().perform(std::move(transfer).value(), cancellation));
  if (!body) return body.error();
  return decodeMobileActivityResponse(*body);
}

Result<HttpTransfer> OrvixMobileAPI::request(const std::string& path, const std::string& method,
                                             std::optional<std::string> body) const {
  const BaseAddress& base = baseAddress();
  if (base.problem) return *base.problem;
  Result<std::string> url = path == trackPath ? base.trackURL : resolveReference(baseURL_, path);
  if (!url) return url.error();

  HttpTransfer transfer;
  transfer.url = std::move(url).value();
  transfer.method = method;
  transfer.timeout = requestTimeout_;
  // libcurl writes the scheme of a resolved URL in lower case. Only a loopback base may use plain
  // http, and a redirect from an https base may not leave https.
  transfer.allowPlainHttpRedirects = !transfer.url.starts_with("https:");
  transfer.failureBodyLimit = largestErrorText;
  transfer.headers = {"Accept: application/json", "Origin: " + base.origin};
  if (body) {
    std::string key;
    try {
      key = platform::randomUuid();
    } catch (const std::runtime_error& error) {
      return ApiError{errorDomain::uuid, 1, error.what()};
    }
    transfer.bodyHeaders = {"Content-Type: application/json", "Idempotency-Key: ios:" + key};
    transfer.body = std::move(body);
  }
  return transfer;
}

}  // namespace orvix
