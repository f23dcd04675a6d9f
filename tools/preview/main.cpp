// orvix-preview: runs the app's root view headlessly, acts on it as a person would and writes the
// frame and the laid-out tree. See previewUsage() for the command line.

#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/motion_setting.h"
#include "app/text_scale_setting.h"
#include "output_file.h"
#include "platform/localization.h"
#include "platform/process.h"
#include "preview_command.h"
#include "preview_root.h"
#include "preview_steps.h"
#include "ui/testing/test_driver.h"

namespace {

constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitBadOptions = 2;

// A new, empty folder of our own in the system's temporary folder. It is left behind on purpose:
// it holds whatever the preview wrote, for the developer to look at.
std::filesystem::path makeTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvix-preview-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary preferences folder");
  }
  return pattern;
}

int preview(const PreviewCommand& command, const std::string& programPath) {
  const PreviewOptions options{.preferencesFolder = command.preferencesFolder
                                                        ? *command.preferencesFolder
                                                        : makeTemporaryFolder(),
                               .wallet = command.wallet,
                               .dark = command.dark};

  std::vector<std::string> launch{programPath};
  launch.insert(launch.end(), command.appArguments.begin(), command.appArguments.end());
  platform::setLaunchArguments(std::move(launch));

  ui::TestDriver driver(makePreviewRoot(options), command.size);
  driver.runtime().setMotionPreference(orvix::motionPreferenceFromEnvironment());
  driver.runtime().setTextScale(
      command.textScale.value_or(orvix::textScaleFromEnvironment().value_or(1)));
  if (command.animate) driver.host().animate();
  int status = exitSuccess;
  for (size_t i = 0; i < command.steps.size(); ++i) {
    const PreviewStep& step = command.steps[i];
    if (const auto failure = runPreviewStep(driver, step)) {
      std::cerr << "orvix-preview: step " << i + 1 << " (" << step.description
                << ") failed: " << *failure << "\n";
      status = exitFailure;
      break;
    }
  }
  // Each output replaces its file whole or leaves the old one: a write that fails half-way (a full
  // disk) never destroys the previous frame or tree.
  if (command.png && !writeOutputFile(*command.png, [&](int descriptor) {
        return driver.host().writePng(descriptor, command.scale);
      })) {
    std::cerr << "orvix-preview: cannot write the frame to " << *command.png << "\n";
    status = exitFailure;
  }
  if (command.tree && !writeOutputFile(*command.tree, [&](int descriptor) {
        return writeAllTo(descriptor, driver.treeJson(command.scale));
      })) {
    std::cerr << "orvix-preview: cannot write the tree to " << *command.tree << "\n";
    status = exitFailure;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const PreviewCommandParse parsed = parsePreviewCommand(arguments);
  if (!parsed.command) {
    std::cerr << "orvix-preview: " << parsed.error << "\n\n" << previewUsage();
    return exitBadOptions;
  }
  if (parsed.command->help) {
    std::cout << previewUsage();
    return exitSuccess;
  }
  // The interface speaks the user's language, as the app does (LANGUAGE=de shows German).
  platform::setUpLocalization("orvix");
  try {
    return preview(*parsed.command, argc > 0 ? argv[0] : "orvix-preview");
  } catch (const std::exception& error) {
    std::cerr << "orvix-preview: " << error.what() << "\n";
    return exitFailure;
  }
}
