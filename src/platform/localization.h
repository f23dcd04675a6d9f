#pragma once

#include <string>

namespace orvix {

// The translation of an English interface text through the app's message catalogue (gettext,
// domain "orvix"). With no catalogue for the user's language the English text comes back.
std::string localized(const char* english);

// Points the catalogue lookup at `localeFolder` and takes the user's language from the
// environment. Called once at start-up, before the first frame.
void setUpLocalization(const std::string& localeFolder);

}  // namespace orvix
