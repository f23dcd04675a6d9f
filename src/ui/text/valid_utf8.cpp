#include "ui/text/valid_utf8.h"

#include <glib.h>

namespace ui {

std::string validUtf8(std::string_view text) {
  const auto length = static_cast<gssize>(text.size());
  if (g_utf8_validate(text.data(), length, nullptr)) return std::string(text);
  char* const valid = g_utf8_make_valid(text.data(), length);
  std::string result(valid);
  g_free(valid);
  return result;
}

}  // namespace ui
