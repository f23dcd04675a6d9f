#include <iostream>

#include "app/command_line.h"
#include "app/orvix_ios_app.h"
#include "platform/localization.h"
#include "platform/process.h"

int main() {
  const orvix::CommandLine line = orvix::readCommandLine(platform::launchArguments());
  switch (line.action) {
    case orvix::CommandLine::Action::showHelp:
      std::cout << orvix::helpText();
      return 0;
    case orvix::CommandLine::Action::showVersion:
      std::cout << orvix::versionText();
      return 0;
    case orvix::CommandLine::Action::run:
      break;
  }
  platform::setUpLocalization("orvix");
  return orvix::OrvixIOSApp{.exitAfterFirstFrame = line.exitAfterFirstFrame}.run();
}
