#include "ui/text/line_segmentation.h"

#include <fribidi.h>
#include <pango/pango.h>

#include <optional>

#include "ui/text/character_binding.h"

namespace ui {
namespace {

// One character of the text, or nothing for a byte that is not UTF-8 (a NUL included: pango is
// given U+FFFD for it).
struct Unit {
  std::optional<gunichar> character;
  size_t length = 1;
};

Unit unitAt(std::string_view text, size_t at) {
  const char* const start = text.data() + at;
  const auto available = static_cast<gssize>(text.size() - at);
  const gunichar c = g_utf8_get_char_validated(start, available);
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || c == 0) return {};
  return {c, static_cast<size_t>(g_utf8_next_char(start) - start)};
}

bool needsWholeLine(gunichar c) {
  const FriBidiCharType type = fribidi_get_bidi_type(c);
  return FRIBIDI_IS_RTL(type) || FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type);
}

bool cutAllowed(const Unit& before, const Unit& after, bool longRun) {
  if (!before.character || !after.character) return false;
  if (*after.character == ' ') return graphemeBoundaryBetween(*before.character, ' ');
  if (!longRun || bindsToNeighbours(*before.character, false) ||
      bindsToNeighbours(*after.character, true)) {
    return false;
  }
  return graphemeBoundaryBetween(*before.character, *after.character);
}

}  // namespace

LineSegmentation segmentLine(std::string_view text, SegmentLengths lengths) {
  LineSegmentation segmentation;
  size_t segmentStart = 0;
  Unit previous;
  for (size_t at = 0; at < text.size();) {
    const Unit unit = unitAt(text, at);
    if (unit.character && needsWholeLine(*unit.character)) {
      return {{text.size()}, true};
    }
    const size_t length = at - segmentStart;
    if (length >= lengths.preferredLength &&
        cutAllowed(previous, unit, length >= lengths.longestRun)) {
      segmentation.lengths.push_back(length);
      segmentStart = at;
    }
    previous = unit;
    at += unit.length;
  }
  if (segmentStart < text.size()) segmentation.lengths.push_back(text.size() - segmentStart);
  return segmentation;
}

}  // namespace ui
