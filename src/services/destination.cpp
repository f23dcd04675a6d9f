/*
 * Maps destination names both ways: fromRawValue scans allCases() for the exact raw value, and the
 * launch rule title-cases the word after the first launch flag and looks it up the same way.
 */
#include "services/destination.h"

#include <algorithm>

#include "platform/process.h"
#include "platform/utf8_text.h"

namespace orvix {
std::optional<Destination> Destination::fromRawValue(std::string_view rawValue) {
  for (const Destination destination : allCases()) {
    if (destination.rawValue() == rawValue) return destination;
  }
  return std::nullopt;
}

std::string Destination::title() const {
  return platform::localized(rawValue());
}

Destination Destination::launchDestination() {
  return launchDestination(platform::launchArguments());
}

Destination Destination::launchDestination(const std::vector<std::string>& arguments) {
  const auto flag = std::find(arguments.begin(), arguments.end(), Destination::launchFlag);
  // A missing flag and a flag with nothing after it both fall back to home.
  if (flag == arguments.end() || std::next(flag) == arguments.end()) return home;
  return fromRawValue(platform::titleCased(*std::next(flag))).value_or(home);
}

}  // namespace orvix
