#include "api/api_configuration.h"

#include <array>

#include "platform/process.h"

#ifndef ORVIX_DEFAULT_API_BASE_URL
#error "ORVIX_DEFAULT_API_BASE_URL (the public web origin) must be defined by the build"
#endif

namespace orvix {

std::string normalizedEnvironment(std::string_view environment) {
  static constexpr std::array<std::string_view, 4> stages = {"local", "preview", "staging",
                                                             "production"};
  // ASCII lower-casing is enough: no stage name has a letter whose upper-case form lies outside
  // ASCII, so a Unicode-aware lower-casing could not accept anything more.
  std::string lowered(environment);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const std::string_view stage : stages) {
    if (lowered == stage) return lowered;
  }
  return "production";
}

std::string ApiConfiguration::defaultBaseURL() {
  return ORVIX_DEFAULT_API_BASE_URL;
}

ApiConfiguration ApiConfiguration::fromEnvironment() {
  ApiConfiguration configuration;
  configuration.baseURL =
      platform::environmentVariable("ORVIX_API_BASE_URL").value_or(defaultBaseURL());
  configuration.environment =
      normalizedEnvironment(platform::environmentVariable("ORVIX_ENVIRONMENT").value_or(""));
  return configuration;
}

}  // namespace orvix
