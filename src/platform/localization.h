#pragma once

#include <string>
#include <string_view>

namespace platform {

// The translation of an interface text through the program's message catalogue (gettext). Before
// setUpLocalization, or with no catalogue for the user's language, the text comes back unchanged.
std::string localized(const char* text);
std::string localized(std::string_view text);

// The interface's marker for a text a person reads: `tr("Markets")` is its translation, and the
// build's message template lists every literal passed to it (xgettext --keyword=tr).
inline std::string tr(const char* text) {
  return localized(text);
}

// Marks a literal for the message template where it must stay as written, in a table or a
// constant; the place that shows it passes it through `localized`.
constexpr const char* trLater(const char* text) {
  return text;
}

// Makes `domain` the program's message catalogue, found below `localeFolder`
// (<language>/LC_MESSAGES/<domain>.mo), and takes the user's language from the environment.
// Called once at start-up, before the first frame.
void setUpLocalization(const std::string& domain, const std::string& localeFolder);

// The same with the catalogues this build installs beside its programs (share/locale relative to
// the executable's folder), so a program of the build tree and an installed one find their own.
void setUpLocalization(const std::string& domain);

}  // namespace platform
