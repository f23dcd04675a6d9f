#pragma once

#include <string>

namespace orvix {

// `value` made safe as one query parameter value: every byte outside the unreserved set
// (letters, digits, "-", ".", "_", "~") becomes a %XX escape with upper-case digits, so a space
// is %20 and "&", "=", "+", "#", "/" and "?" cannot add, end or change parameters.
std::string percentEncodedQueryValue(const std::string& value);

}  // namespace orvix
