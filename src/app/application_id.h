#pragma once

#include <string_view>

#ifndef ORVIX_APP_ID
#error "ORVIX_APP_ID is set by the build (CMake's ORVIX_APP_ID)"
#endif

namespace orvix {

// The application's reverse-DNS id: the window's class and app id, and the base name of the
// installed desktop entry, icon and AppStream metadata, so launchers match them to the window.
inline constexpr std::string_view applicationId = ORVIX_APP_ID;

}  // namespace orvix
