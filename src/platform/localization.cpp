#include "app/localization.h"

#include <libintl.h>

#include <clocale>

namespace orvix {
namespace {
constexpr const char* domain = "orvix";
}

std::string localized(const char* english) {
  return dgettext(domain, english);
}

void setUpLocalization(const std::string& localeFolder) {
  // Only messages follow the user's locale: numbers written to preferences and the API stay in
  // the C locale.
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(domain, localeFolder.c_str());
  bind_textdomain_codeset(domain, "UTF-8");
}

}  // namespace orvix
