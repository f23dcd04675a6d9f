#pragma once

#include <string>
#include <vector>

namespace orvix {

// What `orvix` was asked to do by its arguments. The launch argument (-orvixDestination NAME) is
// read by the root view itself; everything this does not know is ignored, so a launcher or a
// test harness may pass arguments of its own.
struct CommandLine {
  enum class Action { run, showHelp, showVersion };
  Action action = Action::run;
  // Close the window right after its first frame reached the screen: for timing start-up from
  // outside the process. Not listed in the help, which is for people.
  bool exitAfterFirstFrame = false;
};

// Reads `arguments` (element 0 is the executable's path). "--help" and "--version" anywhere win
// over running, the first of them counting, except as the value of -orvixDestination, which is a
// destination name however it is spelled.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// "orvix VERSION", one line.
std::string versionText();
// What the program does, its launch argument and the environment variables it reads.
std::string helpText();

}  // namespace orvix
