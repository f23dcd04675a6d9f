// Whether a window where the compositor draws no frames can get one: libdecor draws nothing
// without a plugin, so the window opens it only where one of its plugin folders holds one.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/scoped_environment.h"
#include "support/temporary_folder.h"
#include "ui/host/wayland_decor_plugins.h"

namespace ui {
namespace {

TEST(DecorPluginTest, FoundOnlyInAFolderOfTheListHoldingALibrary) {
  const orvix::testing::TemporaryFolder root;
  const std::filesystem::path plugins = root.path() / "plugins";
  const std::filesystem::path others = root.path() / "others";
  const std::filesystem::path empty = root.path() / "empty";
  for (const auto& folder : {plugins, others, empty}) std::filesystem::create_directory(folder);
  std::ofstream(plugins / "libdecor-cairo.so") << "plugin";
  std::ofstream(others / "README") << "text";
  std::ofstream(others / "libdecor-cairo.so.old") << "text";
  std::ofstream(others / ".so") << "text";
  const std::string missing = (root.path() / "missing").string();

  struct Case {
    std::string folders;
    bool found;
  };
  const std::vector<Case> cases = {
      {plugins.string(), true},
      {empty.string(), false},
      {others.string(), false},
      {missing, false},
      {"", false},
      {missing + ":" + empty.string() + ":" + plugins.string(), true},
      {plugins.string() + ":" + missing, true},
      {"::" + empty.string() + ":", false},
  };
  for (const Case& c : cases) {
    const testsupport::ScopedEnvironment folders("LIBDECOR_PLUGIN_DIR", c.folders);
    EXPECT_EQ(decorPluginInstalled(), c.found) << "LIBDECOR_PLUGIN_DIR=" << c.folders;
  }
}

}  // namespace
}  // namespace ui
