#pragma once

#include <string_view>

namespace orvix {

// Whether `bytes` is well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing
// above U+10FFFF, no truncated sequence. Neither libcurl nor nlohmann/json offers this check on
// its own.
bool isValidUtf8(std::string_view bytes);

}  // namespace orvix
