#pragma once

#include <optional>
#include <string_view>

namespace orvix {

// The reader's text size from ORVIX_TEXT_SCALE, over the desktop's setting: a factor of the text
// styles' sizes such as "1.5" (from 0.5 to 3; beyond that, the nearer end). Unset, empty or not a
// positive number: nothing, and the desktop's setting holds.
std::optional<double> textScaleFromEnvironment();
std::optional<double> textScaleFrom(std::optional<std::string_view> setting);

}  // namespace orvix
