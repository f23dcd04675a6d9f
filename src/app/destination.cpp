#include "app/destination.h"

#include <algorithm>
#include <cstdint>

#include "platform/process.h"

namespace orvix {
namespace {

constexpr std::string_view destinationFlag = "-orvixDestination";

// One character of UTF-8 text: its code point, or nothing for a byte that does not start a valid
// sequence (such a byte is then taken on its own and copied unchanged).
struct Character {
  std::optional<char32_t> codePoint;
  std::size_t length;
};

Character nextCharacter(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};

  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;  // below this the sequence is an overlong form
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
    smallest = 0x10000;
  } else {
    return {std::nullopt, 1};
  }
  if (text.size() < length) return {std::nullopt, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {std::nullopt, 1};
    value = (value << 6) | (byte(i) & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {std::nullopt, 1};
  }
  return {value, length};
}

// Unicode's White_Space property.
bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

struct AsciiTitleCase {
  char32_t letter;
  std::string_view title;
};

// The non-ASCII letters whose full title-case mapping is ASCII: sharp s, dotless i, long s and the
// Latin ligatures ff, fi, fl, ffi, ffl, long s t and st.
constexpr AsciiTitleCase asciiTitleCases[] = {
    {0x00DF, "Ss"}, {0x0131, "I"},   {0x017F, "S"},   {0xFB00, "Ff"}, {0xFB01, "Fi"},
    {0xFB02, "Fl"}, {0xFB03, "Ffi"}, {0xFB04, "Ffl"}, {0xFB05, "St"}, {0xFB06, "St"},
};

// Appends the title-case form of a word's first character: its full mapping for ASCII letters and
// for the letters above, the character itself otherwise.
void appendTitleCase(std::string& out, char32_t c, std::string_view original) {
  if (c >= 'a' && c <= 'z') {
    out += static_cast<char>(c - 'a' + 'A');
    return;
  }
  for (const AsciiTitleCase& mapping : asciiTitleCases) {
    if (mapping.letter == c) {
      out += mapping.title;
      return;
    }
  }
  out += original;
}

// Appends the lower-case form of any later character of a word, on the same terms.
void appendLowerCase(std::string& out, char32_t c, std::string_view original) {
  if (c >= 'A' && c <= 'Z') {
    out += static_cast<char>(c - 'A' + 'a');
  } else if (c == 0x212A) {  // Kelvin sign
    out += 'k';
  } else {
    out += original;
  }
}

}  // namespace

std::string titleCased(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool atWordStart = true;
  while (!text.empty()) {
    const Character character = nextCharacter(text);
    const std::string_view original = text.substr(0, character.length);
    text.remove_prefix(character.length);

    if (!character.codePoint) {
      result += original;
      atWordStart = false;
      continue;
    }
    const char32_t c = *character.codePoint;
    if (isWhiteSpace(c)) {
      result += original;
      atWordStart = true;
      continue;
    }
    if (atWordStart) {
      appendTitleCase(result, c, original);
    } else {
      appendLowerCase(result, c, original);
    }
    atWordStart = false;
  }
  return result;
}

std::optional<Destination> Destination::fromRawValue(std::string_view rawValue) {
  for (const Destination destination : allCases()) {
    if (destination.rawValue() == rawValue) return destination;
  }
  return std::nullopt;
}

Destination Destination::launchDestination() {
  return launchDestination(platform::launchArguments());
}

Destination Destination::launchDestination(const std::vector<std::string>& arguments) {
  const auto flag = std::find(arguments.begin(), arguments.end(), destinationFlag);
  if (flag == arguments.end() || std::next(flag) == arguments.end()) return home;
  return fromRawValue(titleCased(*std::next(flag))).value_or(home);
}

}  // namespace orvix
