// libcurl and the score of libraries it brings are opened by the first request, not at start: the
// dynamic loader's own account (LD_DEBUG=files) of what a run of orvix-preview opened tells.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_reading.h"

namespace {

using orvix::testing::ProgramRun;

// Runs orvix-preview headless, against a closed loopback port, with the loader reporting every
// library it opens on standard error.
ProgramRun runWithLoaderReport(const std::vector<std::string>& arguments) {
  return orvix::testing::runProgram(
      orvix::testing::previewBinary, arguments, orvix::testing::displayVariables(),
      {{"LD_DEBUG", "files"}, {"ORVIX_API_BASE_URL", "http://127.0.0.1:9"}});
}

bool opened(const ProgramRun& run, const std::string& library) {
  return run.err.find("file=" + library) != std::string::npos;
}

TEST(NetworkLibrary, TheFirstScreenDoesNotOpenLibcurl) {
  const ProgramRun run = runWithLoaderReport({"--tree", "/dev/null"});
  ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
  // The loader did report: the libraries the first screen needs are in its account.
  EXPECT_TRUE(opened(run, "libcairo.so.2"));
  EXPECT_FALSE(opened(run, "libcurl.so.4"));
  EXPECT_FALSE(opened(run, "libssl.so.3"));
}

TEST(NetworkLibrary, TheFirstRequestOpensLibcurlAndGoesOut) {
  std::string folder = (std::filesystem::temp_directory_path() / "orvix-network-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::filesystem::path tree = std::filesystem::path(folder) / "tree.json";
  // The Activity screen of a connected wallet loads its events at once; the closed port refuses
  // the connection, and the screen says so.
  const ProgramRun run =
      runWithLoaderReport({"--wallet", "0xFEED", "--step", "settle", "--tree", tree.string(), "--",
                           "-orvixDestination", "activity"});
  const std::string written = orvix::testing::readFile(tree);
  std::filesystem::remove_all(folder);
  ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
  EXPECT_TRUE(opened(run, "libcurl.so.4"));
  EXPECT_NE(written.find("Unable to load activity."), std::string::npos);
}

}  // namespace
