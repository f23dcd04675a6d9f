#pragma once

#include <string_view>

namespace orvix {

// The app's entry: one window whose content is a fresh ContentView. Without a display it draws
// the first frame headlessly to a new PNG in the temporary folder instead and prints its path.
struct OrvixIOSApp {
  // Close the window as soon as its first frame is shown (see CommandLine).
  bool exitAfterFirstFrame = false;
  int run() const;
};

// How the name of that PNG starts; six random characters and ".png" follow.
inline constexpr std::string_view firstFramePrefix = "orvix-first-screen-";

}  // namespace orvix
