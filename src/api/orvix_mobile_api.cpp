#include "api/orvix_mobile_api.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "api/http_transfer.h"
#include "api/mobile_track_request.h"
#include "api/query_encoding.h"
#include "api/url_reference.h"
#include "platform/utf8_text.h"
#include "platform/uuid.h"

namespace orvix {
namespace {

// The base string with every leading and trailing "/" removed, so a base that ends in "/" still
// sends a bare origin.
std::string originOf(const std::string& baseURL) {
  const size_t first = baseURL.find_first_not_of('/');
  if (first == std::string::npos) return "";
  const size_t last = baseURL.find_last_not_of('/');
  return baseURL.substr(first, last - first + 1);
}

}  // namespace

OrvixMobileAPI::OrvixMobileAPI(ApiConfiguration configuration)
    : baseURL_(std::move(configuration.baseURL)),
      environment_(normalizedEnvironment(configuration.environment)),
      requestTimeout_(configuration.requestTimeout),
      origin_(originOf(baseURL_)),
      configurationProblem_(baseURLProblem(baseURL_)) {}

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
  const MobileTrackRequest event{walletAddress, type,   txHash, orderId,
                                 asset,         amount, status, environment_};
  Result<std::string> body = encodeJSON(event);
  if (!body) return body.error();
  Result<std::string> response =
      request("/api/mobile/track", "POST", std::move(body).value(), cancellation);
  if (!response) return response.error();
  return {};
}

Result<MobileActivityResponse> OrvixMobileAPI::activity(
    const std::string& walletAddress, const platform::CancellationToken& cancellation) const {
  // Sending an address that could not be escaped could add or change query parameters, so such
  // an address is refused rather than sent as it is.
  const std::optional<std::string> escaped = percentEncodedQueryValue(walletAddress);
  if (!escaped) {
    return ApiError{errorDomain::orvixMobileAPI, 1,
                    "The wallet address could not be escaped for the request."};
  }
  Result<std::string> response =
      request("/api/mobile/activity?walletAddress=" + *escaped, "GET", std::nullopt, cancellation);
  if (!response) return response.error();
  return decodeMobileActivityResponse(*response);
}

Result<std::string> OrvixMobileAPI::request(const std::string& path, const std::string& method,
                                            std::optional<std::string> body,
                                            const platform::CancellationToken& cancellation) const {
  if (configurationProblem_) return *configurationProblem_;
  Result<std::string> url = resolveReference(baseURL_, path);
  if (!url) return url.error();

  HttpTransfer transfer;
  transfer.url = std::move(url).value();
  transfer.method = method;
  transfer.timeout = requestTimeout_;
  // libcurl writes the scheme of a resolved URL in lower case. Only a loopback base may use plain
  // http, and a redirect from an https base may not leave https.
  transfer.allowPlainHttpRedirects = !transfer.url.starts_with("https:");
  transfer.headers = {"Accept: application/json", "Origin: " + origin_};
  if (body) {
    std::string key;
    try {
      key = platform::randomUuid();
    } catch (const std::runtime_error& error) {
      return ApiError{errorDomain::uuid, 1, error.what()};
    }
    transfer.headers.push_back("Content-Type: application/json");
    transfer.headers.push_back("Idempotency-Key: ios:" + key);
    // An empty Expect header keeps libcurl from waiting for "100 Continue" on large bodies.
    transfer.headers.push_back("Expect:");
    transfer.body = std::move(body);
  }

  Result<HttpResponse> response = performHttpTransfer(transfer, cancellation);
  if (!response) return response.error();
  if (response->status >= 200 && response->status <= 299) return std::move(response->body);
  std::string description = platform::isValidUtf8(response->body)
                                ? std::move(response->body)
                                : std::string("ORVIX request failed.");
  return ApiError{errorDomain::orvixMobileAPI, 1, std::move(description)};
}

}  // namespace orvix
