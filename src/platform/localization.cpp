#include "platform/localization.h"

#include <libintl.h>

#include <clocale>

namespace platform {

std::string localized(const char* text) {
  return gettext(text);
}

void setUpLocalization(const std::string& domain, const std::string& localeFolder) {
  // Only messages follow the user's locale: numbers written to files and sent over the network
  // stay in the C locale.
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(domain.c_str(), localeFolder.c_str());
  bind_textdomain_codeset(domain.c_str(), "UTF-8");
  textdomain(domain.c_str());
}

}  // namespace platform
