#include "api/transport_errors.h"

#include <curl/curl.h>

#include <string>

#include "api/curl_library.h"

namespace orvix {
namespace {

// "32 MB", "64 KB" or "1000 bytes": limits are set in whole binary units.
std::string sizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) {
    return std::to_string(bytes >> 20) + " MB";
  }
  if (bytes >= (std::size_t{1} << 10) && bytes % (std::size_t{1} << 10) == 0) {
    return std::to_string(bytes >> 10) + " KB";
  }
  return std::to_string(bytes) + " bytes";
}

// libcurl's words for `code`, or why there is no libcurl to ask.
std::string describe(CURLcode code) {
  if (const CurlLibrary* curl = curlLibrary()) return curl->easy_strerror(code);
  return "libcurl could not be loaded (" + curlLibraryProblem() + ")";
}

ApiError curlError(CURLcode code, const std::string& detail) {
  return ApiError{errorDomain::transport, static_cast<int>(code), describe(code) + ": " + detail};
}

}  // namespace

ApiError transportError(int code, const char* detail) {
  const auto curlCode = static_cast<CURLcode>(code);
  std::string description = describe(curlCode);
  std::string extra(detail);
  while (!extra.empty() && (extra.back() == '\n' || extra.back() == '\r')) extra.pop_back();
  if (!extra.empty() && extra != description) description += ": " + extra;
  return ApiError{errorDomain::transport, code, std::move(description)};
}

ApiError transferLoopError(int code) {
  // Only a multi handle's calls fail this way, so libcurl is loaded.
  return ApiError{errorDomain::transferLoop, code,
                  curlLibrary()->multi_strerror(static_cast<CURLMcode>(code))};
}

ApiError cancelledError() {
  return ApiError{errorDomain::cancellation, 1, "The request was cancelled."};
}

ApiError idleTimeoutError(std::chrono::milliseconds timeout) {
  return curlError(CURLE_OPERATION_TIMEDOUT,
                   "no data for " + std::to_string(timeout.count()) + " ms");
}

ApiError deadlineError(std::chrono::milliseconds deadline) {
  return curlError(CURLE_OPERATION_TIMEDOUT,
                   "not finished within " + std::to_string(deadline.count()) + " ms");
}

ApiError bodyTooLargeError(std::size_t limit) {
  return curlError(CURLE_FILESIZE_EXCEEDED,
                   "the response body is larger than the " + sizeText(limit) + " kept for it");
}

ApiError statedTooLargeError(std::size_t limit) {
  return curlError(CURLE_FILESIZE_EXCEEDED, "the response body states that it is larger than the " +
                                                sizeText(limit) + " kept for it");
}

ApiError headerTooLargeError(std::size_t limit) {
  return curlError(CURLE_RECV_ERROR,
                   "the response header is too large (over " + sizeText(limit) + ")");
}

ApiError interimStatusError(long status) {
  return ApiError{errorDomain::orvixMobileAPI, 1,
                  "The server answered with the interim status " + std::to_string(status) +
                      " and no final response."};
}

ApiError redirectRefusedError() {
  return curlError(CURLE_UNSUPPORTED_PROTOCOL,
                   "a redirect may lead only to https, or to plain http on a loopback host when "
                   "the base is one");
}

ApiError badLocationError() {
  return curlError(CURLE_URL_MALFORMAT, "the redirect's Location cannot be resolved");
}

}  // namespace orvix
