// Runs the built orvix binary without a display, as scripts/run does on a machine without one,
// and checks where its picture of the first screen goes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/child_process.h"
#include "support/file_reading.h"
#include "support/temporary_folder.h"

namespace orvix {
namespace {

namespace fs = std::filesystem;

using testing::orvixBinary;

class HeadlessLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(orvixBinary)) GTEST_FAIL() << "build orvix first: " << orvixBinary;
  }

  // One launch with the shared temporary folder below and a configuration folder of its own.
  // The API base is a closed loopback port, so nothing leaves the machine.
  testing::ProgramRun launch() const {
    return testing::runProgram(orvixBinary, {}, testing::displayVariables(),
                               {{"TMPDIR", shared_.path().string()},
                                {"XDG_CONFIG_HOME", config_.path().string()},
                                {"ORVIX_API_BASE_URL", "http://127.0.0.1:9"}});
  }

  // The file a launch printed, checked to be a new PNG of the first screen of its own.
  fs::path checkedPicture(const testing::ProgramRun& run) const {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.out.empty()) << run.err;
    if (run.out.empty()) return {};
    const fs::path printed = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(printed.parent_path(), shared_.path());
    EXPECT_TRUE(std::regex_match(printed.filename().string(),
                                 std::regex("orvix-first-screen-[A-Za-z0-9]{6}\\.png")))
        << printed;
    struct stat status {};
    EXPECT_EQ(::lstat(printed.c_str(), &status), 0) << printed;
    EXPECT_TRUE(S_ISREG(status.st_mode)) << "a plain file, not a link: " << printed;
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "readable by its owner only";
    const auto size = testing::pngSize(printed);
    EXPECT_TRUE(size && (*size)[0] == 1170 && (*size)[1] == 2532) << "390 x 844 points at scale 3";
    return printed;
  }

  testing::TemporaryFolder shared_;  // stands for /tmp, which every user can write to
  testing::TemporaryFolder config_;
};

TEST_F(HeadlessLaunch, EachLaunchDrawsTheFirstScreenIntoANewFileAndPrintsItsPath) {
  const fs::path first = checkedPicture(launch());
  const fs::path second = checkedPicture(launch());
  EXPECT_NE(first, second) << "a fresh name for every launch";
  EXPECT_TRUE(testing::pngSize(first)) << "the earlier picture is left as it was";
}

// Another user can plant a link in the shared folder under any name the app used to write.
TEST_F(HeadlessLaunch, ALinkPlantedInTheTemporaryFolderIsNeverFollowed) {
  const fs::path planted = shared_.path() / "orvix-first-screen.png";
  const fs::path victim = config_.path() / "victim";
  const struct {
    const char* label;
    bool victimExists;
  } cases[] = {{"a link to someone's file", true}, {"a dangling link", false}};
  for (const auto& c : cases) {
    fs::remove(victim);
    fs::remove(planted);
    if (c.victimExists) std::ofstream(victim) << "precious";
    fs::create_symlink(victim, planted);

    const fs::path printed = checkedPicture(launch());
    EXPECT_NE(printed, planted) << c.label;
    EXPECT_TRUE(fs::is_symlink(planted)) << c.label;
    if (c.victimExists) {
      EXPECT_TRUE(testing::readFile(victim) == "precious") << c.label << ": the file is untouched";
    } else {
      EXPECT_FALSE(fs::exists(victim)) << c.label << ": nothing was created through the link";
    }
  }
}

TEST_F(HeadlessLaunch, AMissingTemporaryFolderIsReportedAsAFailure) {
  const testing::ProgramRun run =
      testing::runProgram(orvixBinary, {}, testing::displayVariables(),
                          {{"TMPDIR", (shared_.path() / "gone").string()},
                           {"XDG_CONFIG_HOME", config_.path().string()},
                           {"ORVIX_API_BASE_URL", "http://127.0.0.1:9"}});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_NE(run.err.find("cannot create a file in " + (shared_.path() / "gone").string()),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace orvix
