#pragma once

#include <string>

namespace platform {

// The translation of an interface text through the program's message catalogue (gettext). Before
// setUpLocalization, or with no catalogue for the user's language, the text comes back unchanged.
std::string localized(const char* text);

// Makes `domain` the program's message catalogue, found below `localeFolder`
// (<language>/LC_MESSAGES/<domain>.mo), and takes the user's language from the environment.
// Called once at start-up, before the first frame.
void setUpLocalization(const std::string& domain, const std::string& localeFolder);

}  // namespace platform
