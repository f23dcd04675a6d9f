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

// platform: preferences, processes, tasks, UTF-8. ui: geometry, colours and cairo handles; then
// text, icons and drawing (icons below drawing, which paints them); the elements that lay out and
// paint; the view values and their build scope; the primitive views and controls; the runtime
// that builds, routes input and presents; what assistive technology is told of it; the hosts that
// give it a window or a surface; the test driver. ui/ui.h, the umbrella header, stands on no floor.
// api, the mobile API client, stands on platform beside the toolkit and knows nothing of it.
//
// The product stands on all of them, in floors of its own: services (the destinations and the
// services that the screens share with the shell); the design system; the legal pack and its
// views, drawn with the design system; the screens; the app, which holds them all together.
constexpr Floor floors[] = {
    {"platform", 0},
    {"ui/core", 1},
    {"ui/text", 2},
    {"ui/icon", 3},
    {"ui/render", 4},
    {"ui/layout", 5},
    {"ui/view", 6},
    {"ui/views", 7},
    {"ui/controls", 8},
    {"ui/runtime", 9},
    {"ui/accessibility", 10},
    {"ui/host", 11},
    {"ui/testing", 12},
    {"api", 1},
    {"services", 20},
    {"design", 21},
    {"legal", 22},
    {"screens", 23},
    {"app", 24},
};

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

// Why `file` may not include `target`, or nothing when it may. Paths are below src/.
std::optional<std::string> violation(const std::string& file, const std::string& target) {
  const std::optional<Floor> from = floorOf(file);
  const std::optional<Floor> to = floorOf(target);
  if (!from || !to || std::string(to->folder) == std::string(from->folder)) return std::nullopt;
  if (to->level < from->level) return std::nullopt;
  const char* where = to->level == from->level ? "beside it" : "above it";
  return std::string(from->folder) + "/ (floor " + std::to_string(from->level) +
         ") may only include floors below it, and " + to->folder + "/ is " + where + " (floor " +
         std::to_string(to->level) + ")";
}

TEST(IncludeOrder, TheRuleAllowsOnlyIncludesDownward) {
  struct Case {
    const char* file;
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      {"app/content_view.cpp", "screens/home/home_screen.h", true},
      {"screens/home/home_screen.h", "app/content_view.h", false},
      {"screens/home/home_screen.h", "services/destination.h", true},
      {"screens/home/home_screen.cpp", "screens/markets/market.h", true},
      {"legal/legal_sheet.cpp", "design/primary_button.h", true},
      {"design/primary_button.h", "legal/legal_pack.h", false},
      {"services/app_services.h", "design/palette.h", false},
      {"services/app_services.h", "api/event_tracker.h", true},
      {"api/event_tracker.h", "services/app_services.h", false},
      {"ui/view/view.h", "design/palette.h", false},
      {"ui/core/color.h", "api/result.h", false},
      {"api/result.h", "ui/core/color.h", false},
      {"ui/runtime/runtime.h", "ui/host/window_host.h", false},
      {"ui/host/window_host.h", "ui/runtime/runtime.h", true},
      {"ui/layout/element.h", "ui/layout/identity.h", true},
      {"design/field.h", "ui/ui.h", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!violation(c.file, c.target).has_value(), c.allowed)
        << c.file << " includes " << c.target << ": " << violation(c.file, c.target).value_or("");
  }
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
    if (!floorOf(file)) continue;
    ++filesRead;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string target = match[1];
      if (const std::optional<std::string> why = violation(file, target)) {
        violations << "  " << file << ":" << number << " includes " << target << ": " << *why
                   << "\n";
      }
    }
  }
  EXPECT_GT(filesRead, 0u) << "no source files found under " << src;
  EXPECT_EQ(violations.str(), "") << "includes that run against the layer order:\n"
                                  << violations.str();
}

}  // namespace
