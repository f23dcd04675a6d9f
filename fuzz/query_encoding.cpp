// UTF-8 validation against a plain decoder written from RFC 3629, and query-value escaping: the
// escaped value holds only unreserved characters and %XX escapes and unescapes to the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "api/query_encoding.h"
#include "fuzz_check.h"
#include "platform/utf8_text.h"

namespace {

// RFC 3629, section 4, one code point at a time.
bool wellFormed(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = 0;
    uint32_t point = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      length = 2;
      point = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      length = 3;
      point = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      length = 4;
      point = byte & 0x07;
    } else {
      return false;
    }
    if (text.size() - i < static_cast<size_t>(length)) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    const uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += static_cast<size_t>(length);
  }
  return true;
}

bool unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // escapes are written in upper case
}

// The value an escaped text stands for; nothing when it holds anything but unreserved
// characters and well-formed escapes.
std::optional<std::string> unescaped(std::string_view escaped) {
  std::string value;
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (unreserved(escaped[i])) {
      value += escaped[i];
      continue;
    }
    if (escaped[i] != '%' || escaped.size() - i < 3) return std::nullopt;
    const int high = hexDigit(escaped[i + 1]);
    const int low = hexDigit(escaped[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    value += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FUZZ_REQUIRE(platform::isValidUtf8(text) == wellFormed(text));

  const std::string escaped = orvix::percentEncodedQueryValue(text);
  FUZZ_REQUIRE(unescaped(escaped) == text);
  return 0;
}
