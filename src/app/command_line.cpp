#include "app/command_line.h"

#include <string_view>

#include "services/destination.h"

#ifndef ORVIX_VERSION
#define ORVIX_VERSION "unknown"
#endif

namespace orvix {
CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool destinationSeen = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == Destination::launchFlag && !destinationSeen) {
      destinationSeen = true;
      ++i;  // its value is a destination name, never an option
      continue;
    }
    if (line.action == CommandLine::Action::run) {
      if (argument == "--help") line.action = CommandLine::Action::showHelp;
      if (argument == "--version") line.action = CommandLine::Action::showVersion;
    }
    if (argument == "--exit-after-first-frame") line.exitAfterFirstFrame = true;
  }
  return line;
}

std::string versionText() {
  return std::string("orvix ") + ORVIX_VERSION + "\n";
}

std::string helpText() {
  return "Usage: orvix [-orvixDestination NAME]\n"
         "\n"
         "Orvix, the phone front end of a digital-asset lending service. Opens its window on the\n"
         "desktop's display (Wayland or X11); without a display it draws the first screen to a\n"
         "PNG in the temporary folder and prints its path.\n"
         "\n"
         "  -orvixDestination NAME  open on NAME: Home (the default), Markets, Money, Card,\n"
         "                          Activity, Staking or Rewards, in any letter case\n"
         "  --help                  show this help and exit\n"
         "  --version               show the version and exit\n"
         "\n"
         "Environment:\n"
         "  ORVIX_API_BASE_URL      the service's address: an absolute https URL, or http to a\n"
         "                          loopback host\n"
         "  ORVIX_ENVIRONMENT       production (the default), local, preview or staging\n"
         "  ORVIX_REDUCE_MOTION     1 to cross-fade instead of sliding and scaling\n"
         "  ORVIX_TEXT_SCALE        the text size as a factor, 0.5 to 3 (default: the desktop's\n"
         "                          text scaling factor, else 1)\n"
         "\n"
         "Preferences are kept in $XDG_CONFIG_HOME/orvix (or ~/.config/orvix).\n";
}

}  // namespace orvix
