// The source tree's layers, and a check that every #include keeps to them.
//
// Each folder may include its own files and folders below it, never a folder above it or beside it
// on the same floor: that keeps every dependency one-way, so a layer can be read, tested and
// replaced without the ones above. The floors, from the bottom:

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Floor {
  const char* folder;  // below src/
  int level;
};

// ui: geometry, colours and cairo handles; then text, icons and drawing (icons below drawing, which
// paints them); the elements that lay out and paint; the view values and their build scope; the
// primitive views and controls; the runtime that builds, routes input and presents; the hosts that
// give it a window or a surface; the test driver. ui/ui.h, the umbrella header, stands on no floor.
// The product sits on top of ui, api and platform and may use any of them.
constexpr Floor floors[] = {
    {"platform", 0},  {"ui/core", 1},     {"ui/text", 2},  {"ui/icon", 3},     {"ui/render", 4},
    {"ui/layout", 5}, {"ui/view", 6},     {"ui/views", 7}, {"ui/controls", 8}, {"ui/runtime", 9},
    {"ui/host", 10},  {"ui/testing", 11}, {"api", 1},      {"legal", 20},      {"design", 20},
    {"screens", 20},  {"app", 20},
};

// Folders that must never include a product folder (whatever their floor).
constexpr const char* toolkitFolders[] = {"platform", "ui", "api"};
constexpr const char* productFolders[] = {"legal", "design", "screens", "app"};

std::optional<Floor> floorOf(const std::string& path) {
  std::optional<Floor> best;
  for (const Floor& floor : floors) {
    const std::string folder = std::string(floor.folder) + "/";
    if (path.rfind(folder, 0) == 0 &&
        (!best || std::string(best->folder).size() < std::string(floor.folder).size())) {
      best = floor;
    }
  }
  return best;
}

bool startsWithFolder(const std::string& path, const char* folder) {
  return path.rfind(std::string(folder) + "/", 0) == 0;
}

TEST(IncludeOrder, EveryIncludeGoesToTheSameFolderOrAFloorBelow) {
  const std::filesystem::path src =
      std::filesystem::path(ORVIX_TEST_DATA).parent_path().parent_path() / "src";
  ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
  const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");

  std::ostringstream violations;
  size_t filesRead = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string file = std::filesystem::relative(entry.path(), src).generic_string();
    const std::optional<Floor> from = floorOf(file);
    if (!from) continue;
    ++filesRead;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string target = match[1];
      const std::optional<Floor> to = floorOf(target);
      const std::string where = file + ":" + std::to_string(number) + " includes " + target;
      for (const char* toolkit : toolkitFolders) {
        if (!startsWithFolder(file, toolkit)) continue;
        for (const char* product : productFolders) {
          if (startsWithFolder(target, product)) {
            violations << "  " << where << ": " << toolkit << "/ may not include the product ("
                       << product << "/)\n";
          }
        }
      }
      if (!to || std::string(to->folder) == std::string(from->folder)) continue;
      if (to->level >= from->level && to->level < 20) {
        violations << "  " << where << ": " << from->folder << " (floor " << from->level
                   << ") may only include floors below it, and " << to->folder << " is on floor "
                   << to->level << "\n";
      }
    }
  }
  EXPECT_GT(filesRead, 0u) << "no source files found under " << src;
  EXPECT_EQ(violations.str(), "") << "includes that run against the layer order:\n"
                                  << violations.str();
}

}  // namespace
