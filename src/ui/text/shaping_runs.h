#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ui {

// Where a long stretch of text without spaces is cut into runs that pango shapes one by one.
//
// Pango wraps a word too long for its line by shaping what is left of the word again for every
// line, and a stretch that cannot be broken early enough (no space, or nothing but emoji, marks
// or ideographs) costs the square of its length. Shaped in runs of a few dozen bytes, the same
// lines cost time in proportion to the text. The cuts change no line break and no caret stop
// (both come from the whole text), and, as far as can be, no glyph:
//
// - Only a stretch of at least `longStretch` bytes between spaces is cut, so words, addresses
//   and ordinary prose are shaped exactly as before.
// - Inside such a stretch a run ends at the first place at or after `runLength` bytes where the
//   characters on both sides stand alone (letters, digits, punctuation, most emoji: see
//   bindsToNeighbours) with a grapheme boundary between them.
// - Failing that for 4 x `runLength` bytes, it may also end after a mark (not a virama) that is
//   followed by a character standing alone: a run of letters each with its accents.
// - Failing that for 16 x `runLength` bytes, it may end between two letters of a joining script
//   (pango hands the shaper the characters around a run, so the letters keep their joined forms).
//
// A change of script (Latin to Han, say) ends pango's item by itself, and a run counts from
// there. A single grapheme is never cut, however long: pango cannot break a line inside it either.
// The text must be valid UTF-8. The offsets are ascending, each strictly inside the text.
struct ShapingRunLengths {
  size_t runLength = 32;
  size_t longStretch = 256;
};

std::vector<size_t> shapingRunCuts(std::string_view text, ShapingRunLengths lengths = {});

}  // namespace ui
