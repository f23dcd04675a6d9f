#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "api/mobile_activity_response.h"
#include "api/result.h"

namespace orvix {

// The two readers behind decodeMobileActivityResponse. The strict one defines what a response
// is; the quick one gives the same response for the same text, or gives up and leaves the text
// (and its error) to the strict one.

// Reads the text as a stream of parser events (nlohmann/json), straight into the records, with
// an exact, path-naming error for every way in which a response can be wrong.
Result<MobileActivityResponse> readActivityResponseStrictly(std::string_view json);

// Has simdjson check the whole text as JSON first, at several gigabytes a second, then reads the
// records from its document. Gives nothing for text that simdjson does not take as JSON (numbers
// beyond a double's range, a byte-order mark, nesting over 1 024 levels), for any response that
// is not valid, and for text over `largestQuickText`; whatever it gives, the strict reader gives
// too.
std::optional<MobileActivityResponse> readActivityResponseQuickly(std::string_view json);

// The largest text that the quick reader takes. simdjson's document needs up to about 15 bytes of
// memory for each byte of text (all of them for text made of tiny values), where the strict
// reader's stream needs nothing beyond the records; above this size memory counts for more than
// speed. Real histories are far smaller.
inline constexpr std::size_t largestQuickText = std::size_t{4} << 20;

}  // namespace orvix
