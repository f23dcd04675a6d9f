#include "platform/localization.h"

#include <libintl.h>

#include <clocale>
#include <cstring>
#include <optional>

#include "platform/process.h"

// The message catalogues' folder, relative to the executable's (see besideExecutable).
#ifndef ORVIX_LOCALE_DIR
#define ORVIX_LOCALE_DIR "../share/locale"
#endif

namespace platform {

std::string localized(const char* text) {
  // gettext answers the empty text with the catalogue's header.
  if (*text == '\0') return {};
  return gettext(text);
}

std::string localized(std::string_view text) {
  return localized(std::string(text).c_str());
}

void setUpLocalization(const std::string& domain, const std::string& localeFolder) {
  // Only messages follow the user's locale: numbers written to files and sent over the network
  // stay in the C locale.
  const char* messages = std::setlocale(LC_MESSAGES, "");
  // gettext ignores LANGUAGE while messages are in the plain C locale, which is what a session
  // without LANG gets; someone who names a language there still asks for it, so messages move to
  // C.UTF-8, which differs from C in nothing else that messages use.
  const std::optional<std::string> language = environmentVariable("LANGUAGE");
  const bool plain =
      messages == nullptr || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0;
  if (plain && language && !language->empty()) std::setlocale(LC_MESSAGES, "C.UTF-8");
  bindtextdomain(domain.c_str(), localeFolder.c_str());
  bind_textdomain_codeset(domain.c_str(), "UTF-8");
  textdomain(domain.c_str());
}

void setUpLocalization(const std::string& domain) {
  setUpLocalization(domain, besideExecutable(ORVIX_LOCALE_DIR).string());
}

}  // namespace platform
