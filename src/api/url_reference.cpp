#include "api/url_reference.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>

#include <algorithm>
#include <memory>

#include "api/curl_library.h"

namespace orvix {
namespace {

// A handle exists only once libcurl has been opened.
struct UrlDeleter {
  void operator()(CURLU* url) const { curlLibrary()->url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlStringDeleter {
  void operator()(char* text) const { curlLibrary()->free(text); }
};

std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curlLibrary()->url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr) {
    return std::nullopt;
  }
  const std::unique_ptr<char, CurlStringDeleter> owned(raw);
  return std::string(raw);
}

ApiError configurationError(std::string description) {
  return ApiError{errorDomain::orvixMobileAPI, 1, std::move(description)};
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
  if (host.size() == 9 && strncasecmp(host.data(), "localhost", 9) == 0) return true;
  const std::string text(host);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    const std::string inner(host.substr(1, host.size() - 2));
    in6_addr v6{};
    if (inet_pton(AF_INET6, inner.c_str(), &v6) != 1) return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;  // ::ffff:127.x.y.z
  }
  return false;
}

std::optional<ApiError> baseURLProblem(const std::string& baseURL) {
  const CurlLibrary* curl = curlLibrary();
  if (curl == nullptr) {
    return configurationError("ORVIX_API_BASE_URL could not be checked: " + curlLibraryProblem() +
                              ".");
  }
  const UrlHandle url(curl->url());
  if (!url) return configurationError("ORVIX_API_BASE_URL could not be checked: out of memory.");
  // No flags: no scheme guessing, so "example.com" is not silently taken as "http://example.com".
  if (const CURLUcode code = curl->url_set(url.get(), CURLUPART_URL, baseURL.c_str(), 0);
      code != CURLUE_OK) {
    return configurationError("ORVIX_API_BASE_URL \"" + baseURL +
                              "\" is not an absolute URL: " + curl->url_strerror(code) + ".");
  }
  const std::string scheme = urlPart(url.get(), CURLUPART_SCHEME).value_or("");
  if (scheme != "http" && scheme != "https") {
    return configurationError("ORVIX_API_BASE_URL \"" + baseURL +
                              "\" is not an http or https URL.");
  }
  const std::optional<std::string> host = urlPart(url.get(), CURLUPART_HOST);
  if (!host || host->empty()) {
    return configurationError("ORVIX_API_BASE_URL \"" + baseURL + "\" has no host.");
  }
  if (scheme == "http" && !isLoopbackHost(*host)) {
    return configurationError("ORVIX_API_BASE_URL \"" + baseURL +
                              "\" uses plain http to a host that is not a loopback address; "
                              "use https.");
  }
  return std::nullopt;
}

std::optional<std::string> resolveLocation(const std::string& current,
                                           const std::string& location) {
  const CurlLibrary* curl = curlLibrary();
  if (curl == nullptr) return std::nullopt;
  const UrlHandle url(curl->url());
  if (!url || curl->url_set(url.get(), CURLUPART_URL, current.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  if (curl->url_set(url.get(), CURLUPART_URL, location.c_str(),
                    CURLU_URLENCODE | CURLU_ALLOW_SPACE) != CURLUE_OK) {
    return std::nullopt;
  }
  return urlPart(url.get(), CURLUPART_URL);
}

bool isAllowedRedirectTarget(const std::string& target, bool allowPlainHttp) {
  const CurlLibrary* curl = curlLibrary();
  if (curl == nullptr) return false;
  const UrlHandle url(curl->url());
  if (!url || curl->url_set(url.get(), CURLUPART_URL, target.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  const std::string scheme = urlPart(url.get(), CURLUPART_SCHEME).value_or("");
  const std::string host = urlPart(url.get(), CURLUPART_HOST).value_or("");
  if (host.empty()) return false;
  if (scheme == "https") return true;
  return scheme == "http" && allowPlainHttp && isLoopbackHost(host);
}

std::string withoutUserInformation(const std::string& url) {
  // Without libcurl nothing is sent anywhere; whatever looks like user information is dropped.
  if (const CurlLibrary* curl = curlLibrary()) {
    const UrlHandle parsed(curl->url());
    if (!parsed || curl->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
      return url;
    }
    const bool hasUserInformation = urlPart(parsed.get(), CURLUPART_USER) ||
                                    urlPart(parsed.get(), CURLUPART_PASSWORD) ||
                                    urlPart(parsed.get(), CURLUPART_OPTIONS);
    if (!hasUserInformation) return url;
  }
  // libcurl found user information, so the text is "scheme:", one to three slashes (libcurl takes
  // "https:/host" and "https:///host" as "https://host"), then "userinfo@host...". The authority
  // ends at the first "/", "?" or "#", and its user information at the last "@" within it.
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return url;
  const size_t authority = url.find_first_not_of('/', colon + 1);
  if (authority == std::string::npos) return url;
  const size_t authorityEnd = std::min(url.find_first_of("/?#", authority), url.size());
  const size_t at = url.rfind('@', authorityEnd - 1);
  if (at == std::string::npos || at < authority) return url;
  return url.substr(0, authority) + url.substr(at + 1);
}

Result<std::string> resolveReference(const std::string& baseURL, const std::string& reference) {
  const CurlLibrary* curl = curlLibrary();
  if (curl == nullptr) {
    return configurationError("The request address could not be built: " + curlLibraryProblem() +
                              ".");
  }
  const UrlHandle url(curl->url());
  if (!url) return configurationError("The request address could not be built: out of memory.");
  CURLUcode code = curl->url_set(url.get(), CURLUPART_URL, baseURL.c_str(), 0);
  // With a URL already set, setting another one resolves it as a reference against the first.
  if (code == CURLUE_OK) code = curl->url_set(url.get(), CURLUPART_URL, reference.c_str(), 0);
  std::optional<std::string> absolute;
  if (code == CURLUE_OK) absolute = urlPart(url.get(), CURLUPART_URL);
  if (!absolute) {
    return configurationError(
        "The request path could not be resolved against "
        "ORVIX_API_BASE_URL: " +
        std::string(curl->url_strerror(code)) + ".");
  }
  return *absolute;
}

}  // namespace orvix
