#include "ui/text/character_binding.h"

#include <pango/pango.h>

#include <array>

namespace ui {

bool inJoiningScript(gunichar c) {
  switch (g_unichar_get_script(c)) {
    case G_UNICODE_SCRIPT_ARABIC:
    case G_UNICODE_SCRIPT_SYRIAC:
    case G_UNICODE_SCRIPT_NKO:
    case G_UNICODE_SCRIPT_MANDAIC:
    case G_UNICODE_SCRIPT_MONGOLIAN:
    case G_UNICODE_SCRIPT_PHAGS_PA:
    case G_UNICODE_SCRIPT_MANICHAEAN:
    case G_UNICODE_SCRIPT_PSALTER_PAHLAVI:
    case G_UNICODE_SCRIPT_ADLAM:
    case G_UNICODE_SCRIPT_HANIFI_ROHINGYA:
    case G_UNICODE_SCRIPT_SOGDIAN:
      return true;
    default:
      return false;
  }
}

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
  return regionalIndicator || (emojiModifier && after) || jamo || inJoiningScript(c);
}

bool graphemeBoundaryBetween(gunichar before, gunichar after) {
  std::array<char, 12> pair{};
  const int first = g_unichar_to_utf8(before, pair.data());
  const int second = g_unichar_to_utf8(after, pair.data() + first);
  std::array<PangoLogAttr, 3> attributes{};
  pango_get_log_attrs(pair.data(), first + second, -1, pango_language_get_default(),
                      attributes.data(), static_cast<int>(attributes.size()));
  return attributes[1].is_cursor_position;
}

}  // namespace ui
