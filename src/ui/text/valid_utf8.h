#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// `text` as the text engine shows it: every byte that is not part of a valid UTF-8 character
// (and every NUL) becomes U+FFFD, one per byte. Valid text comes back unchanged. When `replaced`
// is given, it receives the ascending offsets in `text` of the bytes that were replaced.
std::string validUtf8(std::string_view text, std::vector<size_t>* replaced = nullptr);

}  // namespace ui
