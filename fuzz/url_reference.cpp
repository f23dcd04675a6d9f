// Base-URL checks and redirect resolution. Whatever the texts: a base that passes is https, or
// http to this machine; a resolved redirect is absolute and resolves to itself; a redirect target
// that is allowed is https, or http to this machine only when plain http was allowed; stripping
// user information removes it and changes nothing else.
#include <curl/curl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "api/url_reference.h"
#include "fuzz_check.h"

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The parts of a URL as libcurl reads it, without scheme guessing.
struct Parts {
  bool parsed = false;
  std::string scheme, user, password, options, host, port, path, query, fragment;
};

std::string part(CURLU* url, CURLUPart which) {
  char* raw = nullptr;
  if (curl_url_get(url, which, &raw, 0) != CURLUE_OK || raw == nullptr) return "\x01none";
  std::string text(raw);
  curl_free(raw);
  return text;
}

Parts partsOf(const std::string& text) {
  const std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  Parts parts;
  if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return parts;
  parts.parsed = true;
  parts.scheme = part(url.get(), CURLUPART_SCHEME);
  parts.user = part(url.get(), CURLUPART_USER);
  parts.password = part(url.get(), CURLUPART_PASSWORD);
  parts.options = part(url.get(), CURLUPART_OPTIONS);
  parts.host = part(url.get(), CURLUPART_HOST);
  parts.port = part(url.get(), CURLUPART_PORT);
  parts.path = part(url.get(), CURLUPART_PATH);
  parts.query = part(url.get(), CURLUPART_QUERY);
  parts.fragment = part(url.get(), CURLUPART_FRAGMENT);
  return parts;
}

// This machine, written independently of the product's check: "localhost" in any letter case,
// 127.x.y.z in the dotted form libcurl normalises to, and ::1 in brackets.
bool loopback(const std::string& host) {
  if (host.size() == 9 && ::strncasecmp(host.c_str(), "localhost", 9) == 0) return true;
  if (host.starts_with("127.")) return host.find_first_not_of("0123456789.") == std::string::npos;
  return host.starts_with("[") && host.ends_with("]") &&
         (host == "[::1]" || host.find("127.") != std::string::npos);
}

void checkTarget(const std::string& target, bool allowPlainHttp) {
  if (!orvix::isAllowedRedirectTarget(target, allowPlainHttp)) return;
  const Parts parts = partsOf(target);
  FUZZ_REQUIRE(parts.parsed);
  if (parts.scheme == "https") return;
  FUZZ_REQUIRE(parts.scheme == "http" && allowPlainHttp && loopback(parts.host));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string base = input.ConsumeRandomLengthString();
  const std::string location = input.ConsumeRandomLengthString();
  const bool allowPlainHttp = input.ConsumeBool();

  if (!orvix::baseURLProblem(base)) {
    const Parts parts = partsOf(base);
    FUZZ_REQUIRE(parts.parsed &&
                 (parts.scheme == "https" || (parts.scheme == "http" && loopback(parts.host))));
  }

  if (const auto resolved = orvix::resolveLocation(base, location)) {
    // libcurl escapes spaces and the like everywhere but in user information, so a resolved
    // address can fail a strict parse; the redirect check then refuses it (checkTarget).
    if (const Parts parts = partsOf(*resolved); parts.parsed) {
      FUZZ_REQUIRE(!parts.host.empty());
      // Resolving an absolute address settles it: libcurl normalises a numeric host such as
      // "1.1" to "1.0.0.1" only when it reads it unescaped, so the second pass may still change
      // it, the third may not.
      const auto again = orvix::resolveLocation(*resolved, *resolved);
      FUZZ_REQUIRE(again && orvix::resolveLocation(*again, *again) == again);
    }
    checkTarget(*resolved, allowPlainHttp);
  }
  checkTarget(location, allowPlainHttp);

  // User information is stripped from the base, which comes from an environment variable and so
  // never holds a NUL byte.
  const std::string configured = location.substr(0, location.find('\0'));
  const std::string stripped = orvix::withoutUserInformation(configured);
  const Parts before = partsOf(configured);
  const Parts after = partsOf(stripped);
  FUZZ_REQUIRE(before.parsed == after.parsed);
  if (after.parsed) {
    const std::string none = "\x01none";
    FUZZ_REQUIRE(after.user == none && after.password == none && after.options == none);
    FUZZ_REQUIRE(after.scheme == before.scheme && after.host == before.host &&
                 after.port == before.port && after.path == before.path &&
                 after.query == before.query && after.fragment == before.fragment);
  }
  return 0;
}
