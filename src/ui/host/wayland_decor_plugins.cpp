/*
 * Reports whether libdecor could find a plugin. It splits a colon-separated folder list, taken
 * from LIBDECOR_PLUGIN_DIR when set and from the build-time ORVIX_LIBDECOR_PLUGIN_DIR otherwise,
 * and scans each folder for a file name ending in ".so".
 */
#include "ui/host/wayland_decor_plugins.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ui {
namespace {

// libdecor takes every shared library in a plugin folder for a plugin.
bool folderHoldsPlugin(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    // The length test skips a bare ".so" name.
    if (name.size() > 3 && name.ends_with(".so")) {
      found = true;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

bool decorPluginInstalled() {
  const char* named = std::getenv("LIBDECOR_PLUGIN_DIR");
  const std::string_view folders = named != nullptr ? named : ORVIX_LIBDECOR_PLUGIN_DIR;
  size_t start = 0;
  // "<=" lets the last segment run. For "a::b": "a", then an empty segment (skipped), then "b";
  // start then becomes 5 and the loop ends.
  while (start <= folders.size()) {
    // find returns npos for the last segment, which min turns into the list's end. An empty list
    // yields one empty segment and false.
    const size_t end = std::min(folders.find(':', start), folders.size());
    if (end > start && folderHoldsPlugin(std::string(folders.substr(start, end - start)))) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace ui
