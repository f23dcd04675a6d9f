#include "api/query_encoding.h"

#include <curl/curl.h>

#include <climits>
#include <memory>

namespace orvix {

std::optional<std::string> percentEncodedQueryValue(const std::string& value) {
  // curl_easy_escape would read strlen() of its input for a length of 0.
  if (value.empty()) return value;
  if (value.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
  // The handle argument has been ignored since libcurl 7.82.
  char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
  if (escaped == nullptr) return std::nullopt;
  const std::unique_ptr<char, decltype(&curl_free)> owned(escaped, &curl_free);
  return std::string(escaped);
}

}  // namespace orvix
