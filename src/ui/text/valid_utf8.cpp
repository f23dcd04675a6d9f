#include "ui/text/valid_utf8.h"

#include <glib.h>

namespace ui {

std::string validUtf8(std::string_view text, std::vector<size_t>* replaced) {
  std::string valid;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (at < end) {
    const char* invalid = nullptr;
    if (g_utf8_validate(at, end - at, &invalid)) break;
    valid.append(at, invalid);
    valid += "\uFFFD";
    if (replaced) replaced->push_back(static_cast<size_t>(invalid - text.data()));
    at = invalid + 1;
  }
  if (at == text.data()) return std::string(text);
  valid.append(at, end);
  return valid;
}

}  // namespace ui
