#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "api/api_error.h"
#include "api/result.h"

namespace orvix {

// Why `baseURL` cannot be used as the API's base, or nothing when it can. Usable: an absolute
// http or https URL with a host, where plain http is allowed only to a loopback host ("localhost",
// 127.0.0.0/8, ::1), as the phone platform's default transport security allows. The error is an
// "OrvixMobileAPI"/1 error whose description names ORVIX_API_BASE_URL.
std::optional<ApiError> baseURLProblem(const std::string& baseURL);

// `reference` resolved against `baseURL` by standard URL reference resolution (a reference that
// starts with "/" replaces the base's path and query and keeps its scheme, host and port), in
// absolute form.
Result<std::string> resolveReference(const std::string& baseURL, const std::string& reference);

// The address a redirect leads to: the "Location" header's `location` resolved against `current`,
// the address that answered, the way libcurl resolves it when it follows a redirect itself (spaces
// and other characters that a URL cannot hold are escaped). Fails when either cannot be parsed.
std::optional<std::string> resolveLocation(const std::string& current, const std::string& location);

// Whether a redirect may lead to `url`: https to any host; plain http only when
// `allowPlainHttp` and only to a loopback host, the rule that the base URL follows; nothing else.
bool isAllowedRedirectTarget(const std::string& url, bool allowPlainHttp);

// `url` as written, less its user information ("user:password@" before the host), which must
// never travel in a header. Everything else, letter case and escapes included, stays as it is.
std::string withoutUserInformation(const std::string& url);

// Whether `host`, as a URL writes it (IPv6 in brackets), names this machine's loopback interface.
bool isLoopbackHost(std::string_view host);

}  // namespace orvix
