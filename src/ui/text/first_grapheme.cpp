#include <pango/pango.h>

#include <array>

#include "ui/text/text_layout.h"

namespace ui {

// Only the start of the text is examined, so a long text costs no more than a short one. A
// cluster longer than the window (no real one comes near) is cut at a character boundary.
//
// Invalid UTF-8: the answer comes from the valid characters before the first invalid byte, so a
// text that starts with an invalid byte gives "". The result is always valid UTF-8.
std::string firstGrapheme(std::string_view text) {
  constexpr size_t window = 256;
  const std::string_view head = text.substr(0, window);
  const char* validEnd = nullptr;
  g_utf8_validate(head.data(), static_cast<gssize>(head.size()), &validEnd);
  const std::string_view valid(head.data(), static_cast<size_t>(validEnd - head.data()));
  if (valid.empty()) return {};

  const glong characters = g_utf8_strlen(valid.data(), static_cast<gssize>(valid.size()));
  std::array<PangoLogAttr, window + 1> attributes{};
  pango_get_log_attrs(valid.data(), static_cast<int>(valid.size()), -1,
                      pango_language_get_default(), attributes.data(),
                      static_cast<int>(characters + 1));
  glong end = 1;
  while (end < characters && !attributes[static_cast<size_t>(end)].is_cursor_position) ++end;
  const char* const clusterEnd = g_utf8_offset_to_pointer(valid.data(), end);
  return std::string(valid.substr(0, static_cast<size_t>(clusterEnd - valid.data())));
}

}  // namespace ui
