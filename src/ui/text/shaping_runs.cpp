#include "ui/text/shaping_runs.h"

#include <glib.h>

#include "ui/text/character_binding.h"

namespace ui {
namespace {

constexpr unsigned viramaClass = 9;  // canonical combining class of a virama

bool isMark(gunichar c) {
  const GUnicodeType type = g_unichar_type(c);
  return type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_SPACING_MARK ||
         type == G_UNICODE_ENCLOSING_MARK;
}

bool isJoiningLetter(gunichar c) {
  return inJoiningScript(c) && g_unichar_isalpha(c) && !isMark(c);
}

// Whether pango starts a new item between `before` and `after` for a change of script. Characters
// common to all scripts (digits, punctuation, emoji) and marks take the script around them.
bool scriptChanges(gunichar before, gunichar after) {
  const GUnicodeScript first = g_unichar_get_script(before);
  const GUnicodeScript second = g_unichar_get_script(after);
  const auto specific = [](GUnicodeScript script) {
    return script != G_UNICODE_SCRIPT_COMMON && script != G_UNICODE_SCRIPT_INHERITED &&
           script != G_UNICODE_SCRIPT_UNKNOWN;
  };
  return specific(first) && specific(second) && first != second;
}

// Whether a run may end between `before` and `after`, `runBytes` into the run.
bool runMayEnd(gunichar before, gunichar after, size_t runBytes, size_t runLength) {
  if (bindsToNeighbours(after, true)) {
    if (runBytes < 16 * runLength || !isJoiningLetter(after) || !isJoiningLetter(before)) {
      return false;
    }
  } else if (bindsToNeighbours(before, false)) {
    const bool plainMark = isMark(before) && g_unichar_combining_class(before) != viramaClass;
    if (runBytes < 4 * runLength || !plainMark) return false;
  }
  return graphemeBoundaryBetween(before, after);
}

// Cuts the stretch text[start, end), which holds no space, into runs.
void cutStretch(std::string_view text, size_t start, size_t end, size_t runLength,
                std::vector<size_t>& cuts) {
  size_t runStart = start;
  gunichar previous = g_utf8_get_char(text.data() + start);
  for (size_t at = static_cast<size_t>(g_utf8_next_char(text.data() + start) - text.data());
       at < end; at = static_cast<size_t>(g_utf8_next_char(text.data() + at) - text.data())) {
    const gunichar current = g_utf8_get_char(text.data() + at);
    if (scriptChanges(previous, current)) {
      runStart = at;  // pango ends its item here already
    } else if (at - runStart >= runLength && end - at >= runLength &&
               runMayEnd(previous, current, at - runStart, runLength)) {
      cuts.push_back(at);
      runStart = at;
    }
    previous = current;
  }
}

}  // namespace

std::vector<size_t> shapingRunCuts(std::string_view text, ShapingRunLengths lengths) {
  std::vector<size_t> cuts;
  if (text.size() < lengths.longStretch || lengths.runLength == 0) return cuts;
  size_t stretchStart = 0;
  for (size_t at = 0; at <= text.size(); ++at) {
    if (at < text.size() && text[at] != ' ') continue;
    if (at - stretchStart >= lengths.longStretch) {
      cutStretch(text, stretchStart, at, lengths.runLength, cuts);
    }
    stretchStart = at + 1;
  }
  return cuts;
}

}  // namespace ui
