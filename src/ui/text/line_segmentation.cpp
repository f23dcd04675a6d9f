#include "ui/text/line_segmentation.h"

#include <fribidi.h>
#include <pango/pango.h>

#include <array>
#include <optional>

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

// Characters that join or combine with a neighbour in shaping, or whose grapheme boundary with
// it can depend on characters further away: marks, format characters (joiners, tags), controls
// (CR LF), regional indicators (flags pair up from the start of their run), conjoining Hangul
// jamo, and the joining scripts written left to right. An emoji modifier binds only to what
// precedes it.
bool bindsToNeighbours(gunichar c, bool after) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_NON_SPACING_MARK:
    case G_UNICODE_SPACING_MARK:
    case G_UNICODE_ENCLOSING_MARK:
    case G_UNICODE_FORMAT:
    case G_UNICODE_CONTROL:
    case G_UNICODE_SURROGATE:
    case G_UNICODE_UNASSIGNED:
    case G_UNICODE_PRIVATE_USE:
      return true;
    default:
      break;
  }
  const bool regionalIndicator = c >= 0x1F1E6 && c <= 0x1F1FF;
  const bool emojiModifier = c >= 0x1F3FB && c <= 0x1F3FF;
  const bool jamo =
      (c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
  const GUnicodeScript script = g_unichar_get_script(c);
  const bool joining = script == G_UNICODE_SCRIPT_MONGOLIAN || script == G_UNICODE_SCRIPT_PHAGS_PA;
  return regionalIndicator || (emojiModifier && after) || jamo || joining;
}

// Whether the grapheme rules put a boundary between `before` and `after` (pango's own rules, so
// the segments' caret stops are those of the whole line). Called only for pairs whose boundary
// depends on nothing else.
bool boundaryBetween(gunichar before, gunichar after) {
  std::array<char, 12> pair{};
  const int first = g_unichar_to_utf8(before, pair.data());
  const int second = g_unichar_to_utf8(after, pair.data() + first);
  std::array<PangoLogAttr, 3> attributes{};
  pango_get_log_attrs(pair.data(), first + second, -1, pango_language_get_default(),
                      attributes.data(), static_cast<int>(attributes.size()));
  return attributes[1].is_cursor_position;
}

bool cutAllowed(const Unit& before, const Unit& after, bool longRun) {
  if (!before.character || !after.character) return false;
  if (*after.character == ' ') return boundaryBetween(*before.character, ' ');
  if (!longRun || bindsToNeighbours(*before.character, false) ||
      bindsToNeighbours(*after.character, true)) {
    return false;
  }
  return boundaryBetween(*before.character, *after.character);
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
