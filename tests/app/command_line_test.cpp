// What `orvix` does with its arguments: the pure reading as a table, then the built binary.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace orvix {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, HelpAndVersionWinAnywhereButAsTheDestinationsValue) {
  const struct {
    std::vector<std::string> arguments;
    Action action;
    bool exitAfterFirstFrame;
  } cases[] = {
      {{"orvix"}, Action::run, false},
      {{"orvix", "--help"}, Action::showHelp, false},
      {{"orvix", "--version"}, Action::showVersion, false},
      {{"orvix", "--version", "--help"}, Action::showVersion, false},  // the first one counts
      {{"orvix", "-orvixDestination", "Money", "--help"}, Action::showHelp, false},
      {{"orvix", "-orvixDestination", "--help"}, Action::run, false},  // a destination name
      {{"orvix", "-orvixDestination", "--version", "--help"}, Action::showHelp, false},
      {{"orvix", "-orvixDestination", "Card", "-orvixDestination", "--help"},
       Action::showHelp,
       false},  // only the first flag takes a value
      {{"orvix", "-help", "--HELP", "-v", "help", "--help=1"}, Action::run, false},  // ignored
      {{"orvix", "--unknown", "-NSDocumentRevisionsDebugMode", "YES"}, Action::run, false},
      {{"orvix", "--exit-after-first-frame"}, Action::run, true},
      {{"orvix", "-orvixDestination", "--exit-after-first-frame"}, Action::run, false},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& argument : c.arguments) joined += argument + " ";
    const CommandLine line = readCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action) << joined;
    EXPECT_EQ(line.exitAfterFirstFrame, c.exitAfterFirstFrame) << joined;
  }
}

using testing::orvixBinary;

// The binary answers at once, without a display and without drawing anything.
TEST(CommandLine, BinaryPrintsItsVersionAndHelpAndExits) {
  const testing::ProgramRun version =
      testing::runProgram(orvixBinary, {"--version"}, testing::displayVariables());
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, versionText());
  EXPECT_TRUE(version.out.starts_with("orvix ")) << version.out;
  EXPECT_NE(version.out.find('.'), std::string::npos) << "a dotted version: " << version.out;
  EXPECT_EQ(version.err, "");

  const testing::ProgramRun help =
      testing::runProgram(orvixBinary, {"--help"}, testing::displayVariables());
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.err, "") << "no PNG fallback, no window";
  for (const char* expected : {"-orvixDestination NAME", "ORVIX_API_BASE_URL", "ORVIX_ENVIRONMENT",
                               "ORVIX_REDUCE_MOTION", "--version", "Markets", "Rewards"}) {
    EXPECT_NE(help.out.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(help.out.find("--exit-after-first-frame"), std::string::npos)
      << "a measuring aid, not for people";
}

}  // namespace
}  // namespace orvix
