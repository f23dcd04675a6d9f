#pragma once

#include <string>
#include <string_view>

namespace ui {

// `text` as the text engine shows it: every byte that is not part of a valid UTF-8 character
// (and every NUL) becomes U+FFFD, one per byte. Valid text comes back unchanged.
std::string validUtf8(std::string_view text);

}  // namespace ui
