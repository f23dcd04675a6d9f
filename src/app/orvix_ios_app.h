#pragma once

#include <filesystem>

namespace orvix {

// The app's entry: one window whose content is a fresh ContentView. Without a display it draws
// the first frame headlessly to a PNG instead and says where.
struct OrvixIOSApp {
  int run() const;
};

// Where the first frame goes when there is no display.
std::filesystem::path firstFramePath();

}  // namespace orvix
