#include "platform/utf8_text.h"

#include <glib.h>

#include <memory>

namespace platform {
namespace {

// What g_utf8_get_char_validated returns for a byte that does not start a whole, valid character
// (a NUL byte included).
bool isCharacter(gunichar c) {
  return c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2);
}

// Unicode's White_Space property. GLib's idea of a space leaves out LINE TABULATION and NEXT LINE.
bool isWhiteSpace(gunichar c) {
  return g_unichar_isspace(c) || c == 0x0B || c == 0x85;
}

void append(std::string& out, gunichar c) {
  char encoded[6];
  out.append(encoded, static_cast<std::size_t>(g_unichar_to_utf8(c, encoded)));
}

// The title-case form of a word's first character.
void appendTitleCase(std::string& out, gunichar c) {
  const gunichar title = g_unichar_totitle(c);
  if (title != c) return append(out, title);
  // No single-character title form. A few letters, ligatures mostly, become several characters:
  // GLib's full upper-case mapping gives those ("SS" for sharp s, "FI" for the fi ligature), and
  // the title form keeps the first cased letter of it and lowers the rest. (For the handful of
  // Greek letters with both an accent and a iota subscript the iota then comes out as a small
  // letter iota rather than as the subscript.) For one character with no context, GLib's mapping
  // does not depend on the locale: only 'i' would, and 'i' has a title form above.
  char encoded[6];
  const gint length = g_unichar_to_utf8(c, encoded);
  const std::unique_ptr<gchar, decltype(&g_free)> upper(g_utf8_strup(encoded, length), &g_free);
  bool capitalWritten = false;
  for (const gchar* p = upper.get(); *p != '\0'; p = g_utf8_next_char(p)) {
    const gunichar u = g_utf8_get_char(p);
    append(out, capitalWritten ? g_unichar_tolower(u) : u);
    capitalWritten = capitalWritten || g_unichar_isupper(u) || g_unichar_istitle(u);
  }
}

// The lower-case form of any later character of a word. GLib's full lower-case mapping of a
// string depends on the process's locale (Turkish lowers 'I' to dotless i), so the characters are
// mapped one by one, and the one letter whose locale-independent lower-case form is two
// characters is written out here.
void appendLowerCase(std::string& out, gunichar c) {
  if (c == 0x0130) {  // LATIN CAPITAL LETTER I WITH DOT ABOVE
    out += "i\u0307";
    return;
  }
  append(out, g_unichar_tolower(c));
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  // GLib stops at a NUL byte; UTF-8 allows it, so the stretches between NULs are checked.
  while (!bytes.empty()) {
    const gchar* end = nullptr;
    if (g_utf8_validate_len(bytes.data(), bytes.size(), &end)) return true;
    if (*end != '\0') return false;
    bytes.remove_prefix(static_cast<std::size_t>(end - bytes.data()) + 1);
  }
  return true;
}

std::string titleCased(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  bool atWordStart = true;
  while (!text.empty()) {
    const gunichar c = g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
    if (!isCharacter(c)) {
      result += text.front();
      text.remove_prefix(1);
      atWordStart = false;
      continue;
    }
    const auto length = static_cast<std::size_t>(g_utf8_next_char(text.data()) - text.data());
    if (isWhiteSpace(c)) {
      result.append(text.substr(0, length));
      atWordStart = true;
    } else if (atWordStart) {
      appendTitleCase(result, c);
      atWordStart = false;
    } else {
      appendLowerCase(result, c);
    }
    text.remove_prefix(length);
  }
  return result;
}

}  // namespace platform
