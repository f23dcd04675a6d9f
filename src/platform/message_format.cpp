#include "platform/message_format.h"

#include <cstddef>

namespace platform {

std::string formatted(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string text;
  text.reserve(format.size());
  size_t next = 0;  // the value a plain "%s" takes
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c != '%' || i + 1 == format.size()) {
      text += c;
      ++i;
      continue;
    }
    if (format[i + 1] == '%') {
      text += '%';
      i += 2;
      continue;
    }
    size_t index = next;
    size_t end = i + 1;
    const bool numbered = format[end] >= '1' && format[end] <= '9';
    if (numbered) {
      size_t number = 0;
      while (end < format.size() && format[end] >= '0' && format[end] <= '9') {
        number = number * 10 + static_cast<size_t>(format[end] - '0');
        ++end;
      }
      if (end >= format.size() || format[end] != '$') {
        text += c;
        ++i;
        continue;
      }
      index = number - 1;
      ++end;
    }
    if (end < format.size() && format[end] == 's' && index < values.size()) {
      text.append(values.begin()[index]);
      if (!numbered) ++next;
      i = end + 1;
    } else {
      text += c;
      ++i;
    }
  }
  return text;
}

}  // namespace platform
