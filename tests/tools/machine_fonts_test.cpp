// The app draws with its own fonts: a machine whose font configuration prefers other faces, adds
// fonts or changes their rendering settings gets the same tree and the same pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_reading.h"
#include "support/temporary_folder.h"

namespace orvix::testing {
namespace {

namespace fs = std::filesystem;

// A configuration as a machine might have it, only more so: every font installed, the serif
// face preferred before any family a program asks for, full hinting and subpixel rendering.
std::string machineConfiguration(const fs::path& cache) {
  return R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>)" +
         cache.string() + R"(</cachedir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <match target="pattern">
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Serif</string></edit>
  </match>
  <match target="font">
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
  </match>
</fontconfig>
)";
}

struct Output {
  std::string tree;
  std::string png;
  std::string errors;
};

// The Money screen with a name of many scripts typed in, written as a tree and a PNG.
Output preview(const fs::path& folder, const std::map<std::string, std::string>& environment) {
  fs::create_directories(folder);
  std::set<std::string> removed = displayVariables();
  removed.insert("FONTCONFIG_FILE");
  removed.insert("TMPDIR");
  std::map<std::string, std::string> added = environment;
  added["TMPDIR"] = folder.string();
  const ProgramRun run =
      runProgram(previewBinary,
                 {"--step", "tap:Acknowledge beta notice", "--step",
                  "type:Full name=Zoë Ωμέγα عربي שלום 漢字 \U0001F4B8\U0001F44D\U0001F3FD ★✓→",
                  "--tree", (folder / "tree.json").string(), "--png",
                  (folder / "frame.png").string(), "--", "-orvixDestination", "Money"},
                 removed, added);
  EXPECT_EQ(run.status, 0) << run.err;
  return {readFile(folder / "tree.json"), readFile(folder / "frame.png"), run.err};
}

TEST(MachineFonts, AnotherFontConfigurationChangesNoSizeAndNoPixel) {
  ASSERT_TRUE(fs::exists(previewBinary)) << "build orvix-preview first: " << previewBinary;
  const TemporaryFolder scratch;
  const fs::path configuration = scratch.path() / "fonts.conf";
  std::ofstream(configuration) << machineConfiguration(scratch.path() / "cache");

  const Output usual = preview(scratch.path() / "usual", {});
  const Output other =
      preview(scratch.path() / "other", {{"FONTCONFIG_FILE", configuration.string()}});
  ASSERT_FALSE(usual.tree.empty());
  ASSERT_FALSE(usual.png.empty());
  EXPECT_EQ(other.errors.find("not installed"), std::string::npos) << other.errors;
  EXPECT_TRUE(other.tree == usual.tree) << "the trees differ";
  EXPECT_TRUE(other.png == usual.png) << "the frames differ";
}

}  // namespace
}  // namespace orvix::testing
