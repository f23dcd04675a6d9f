#include "platform/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace platform {
namespace {

constexpr const char* echoVariable = "ORVIX_TEST_ECHO_ARGUMENTS_TO";

// When this program is started with the variable above set, it writes the launch arguments that it
// reads to that file, one per line with its length, and exits before any test runs. This is how
// the tests below see arguments that they chose read back from a real process.
const bool echoedArguments = [] {
  const char* target = std::getenv(echoVariable);
  if (target == nullptr) return false;
  std::ofstream out(target, std::ios::binary);
  for (const std::string& argument : launchArguments()) {
    out << argument.size() << ' ' << argument << '\n';
  }
  out.close();
  std::_Exit(out ? 0 : 1);
}();

std::vector<std::string> argumentsSeenByAChildStartedWith(std::vector<std::string> arguments) {
  const orvix::testing::TemporaryFolder temporary;
  const std::string echoFile = (temporary.path() / "arguments").string();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv(echoVariable, echoFile.c_str(), 1);
    ::execv(self.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

  std::ifstream in(echoFile, std::ios::binary);
  std::vector<std::string> seen;
  size_t length = 0;
  while (in >> length) {
    in.get();  // the space
    std::string argument(length, '\0');
    in.read(argument.data(), static_cast<std::streamsize>(length));
    in.get();  // the newline
    seen.push_back(argument);
  }
  return seen;
}

TEST(LaunchArguments, AreTheArgumentsTheProcessWasStartedWith) {
  const std::vector<std::string> started = {"orvix",     "-orvixDestination", "staking",   "",
                                            "two words", "\u00FCber",         "tab\there", ""};
  EXPECT_EQ(argumentsSeenByAChildStartedWith(started), started);
  EXPECT_EQ(argumentsSeenByAChildStartedWith({"orvix"}), std::vector<std::string>{"orvix"});
}

TEST(LaunchArguments, ReadOurOwnProcessUnlessReplaced) {
  const std::vector<std::string> own = launchArguments();
  ASSERT_FALSE(own.empty());
  EXPECT_NE(own[0].find("orvix_platform_tests"), std::string::npos) << own[0];
  EXPECT_EQ(own, ::testing::internal::GetArgvs());

  const std::vector<std::string> replaced = {"/usr/bin/orvix", "-orvixDestination", "money", ""};
  setLaunchArguments(replaced);
  EXPECT_EQ(launchArguments(), replaced);
  setLaunchArguments(own);
  EXPECT_EQ(launchArguments(), own);
}

TEST(EnvironmentVariable, IsTheValueOrNothing) {
  ::setenv("ORVIX_TEST_VARIABLE", "local", 1);
  EXPECT_EQ(environmentVariable("ORVIX_TEST_VARIABLE"), "local");
  ::setenv("ORVIX_TEST_VARIABLE", "", 1);
  EXPECT_EQ(environmentVariable("ORVIX_TEST_VARIABLE"), "");
  ::unsetenv("ORVIX_TEST_VARIABLE");
  EXPECT_EQ(environmentVariable("ORVIX_TEST_VARIABLE"), std::nullopt);
}

}  // namespace
}  // namespace platform
