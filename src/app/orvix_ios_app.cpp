#include "app/orvix_ios_app.h"

#include <cstdio>
#include <exception>
#include <iostream>

#include "app/content_view.h"
#include "platform/process.h"
#include "ui/host/headless_host.h"
#include "ui/host/sdl_video.h"
#include "ui/host/window_host.h"

namespace orvix {

std::filesystem::path firstFramePath() {
  const std::optional<std::string> folder = platform::environmentVariable("TMPDIR");
  return std::filesystem::path(folder && !folder->empty() ? *folder : "/tmp") /
         "orvix-first-screen.png";
}

int OrvixIOSApp::run() const {
  if (ui::displayAvailable()) {
    try {
      ui::WindowHost host(ContentView(), ui::WindowOptions{"ORVIX"});
      return host.run();
    } catch (const std::exception& error) {
      std::cerr << "orvix: cannot open a window: " << error.what() << "\n";
      return 1;
    }
  }
  const std::filesystem::path file = firstFramePath();
  std::cerr << "orvix: no display available; drawing the first screen to a PNG instead\n";
  ui::HeadlessHost host(ContentView(), {390, 844});
  if (!host.writePng(file, 3)) {
    std::cerr << "orvix: could not write " << file << "\n";
    return 1;
  }
  std::cout << file.string() << "\n";
  return 0;
}

}  // namespace orvix
