#pragma once

#include <string>
#include <string_view>

// UTF-8 text on GLib's Unicode tables: the one place that validates, decodes and case-maps text.
namespace platform {

// Whether `bytes` is well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above
// U+10FFFF, no truncated sequence. A NUL byte is the character U+0000 and is allowed.
bool isValidUtf8(std::string_view bytes);

// Locale-independent title case: in every word (words are separated by Unicode white space) the
// first character takes its title-case form and every other character its lower-case form, with
// the full mappings where a letter maps to several (U+00DF SHARP S titles to "Ss", U+FB01 LATIN
// SMALL LIGATURE FI to "Fi", U+0130 LATIN CAPITAL LETTER I WITH DOT ABOVE lowers to "i" and a
// combining dot). Characters without case, and bytes that are not valid UTF-8, are kept as they
// are; such a byte counts as a character of its word.
std::string titleCased(std::string_view text);

}  // namespace platform
