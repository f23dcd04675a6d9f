#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ui {

// Where one long line of text may be cut into segments that are shaped on their own, so that an
// edit reshapes only the segment it touches (see TextLine).
//
// A cut changes neither where a caret may stop nor, as far as can be, how glyphs are shaped:
// it falls before a space, or, in a run of more than `longestRun` bytes without a usable space,
// between two characters that cannot join, combine or form one cluster (letters, digits,
// punctuation, most emoji). Whether a cut is allowed depends only on the two characters beside
// it, so a cut stays valid whatever is edited elsewhere. No cut falls inside a character or next
// to a byte that is not UTF-8. A segment is cut at the first allowed place at or after
// `preferredLength` bytes; text without allowed places stays one segment.
//
// Text with right-to-left characters or bidi controls is never cut: bidi reordering spans the
// whole line, so it must be laid out as one.
struct LineSegmentation {
  std::vector<size_t> lengths;  // in bytes, in order; together all of the text (none for "")
  bool bidirectional = false;
};

struct SegmentLengths {
  size_t preferredLength = 512;
  size_t longestRun = 2048;
};

LineSegmentation segmentLine(std::string_view text, SegmentLengths lengths = {});

}  // namespace ui
