#pragma once

#include <optional>
#include <string>

namespace orvix {

// `value` made safe as one query parameter value: every byte outside the unreserved set
// (letters, digits, "-", ".", "_", "~") becomes a %XX escape, so a space is %20 and "&", "=",
// "+", "#", "/" and "?" cannot add, end or change parameters. Nothing when escaping is impossible
// (a value over libcurl's 8 MB input limit, or no memory): the value is then not safe to send.
std::optional<std::string> percentEncodedQueryValue(const std::string& value);

}  // namespace orvix
