#include "app/orvix_ios_app.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>
#include <system_error>

#include "app/content_view.h"
#include "platform/temporary_file.h"
#include "ui/host/headless_host.h"
#include "ui/host/sdl_video.h"
#include "ui/host/window_host.h"

namespace orvix {
namespace {

// Start-up measurements time the process from its start to its first frame on screen: with this
// variable set the app closes as soon as that frame is presented.
bool exitsAfterFirstFrame() {
  const char* value = std::getenv("ORVIX_EXIT_AFTER_FIRST_FRAME");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace

int OrvixIOSApp::run() const {
  if (ui::displayAvailable()) {
    try {
      ui::WindowHost host(ContentView(), ui::WindowOptions{"ORVIX"});
      if (exitsAfterFirstFrame()) {
        while (host.frameCount() == 0 && host.runFor(std::chrono::milliseconds(10))) {
        }
        return host.frameCount() > 0 ? 0 : 1;
      }
      return host.run();
    } catch (const std::exception& error) {
      std::cerr << "orvix: cannot open a window: " << error.what() << "\n";
      return 1;
    }
  }
  std::cerr << "orvix: no display available; drawing the first screen to a PNG instead\n";
  // The temporary folder is shared with other users: the file gets a fresh name of its own,
  // created exclusively, and the image is written through that open file, never by name.
  try {
    platform::TemporaryFile file(firstFramePrefix, ".png");
    ui::HeadlessHost host(ContentView(), {390, 844});
    if (!host.writePng(file.descriptor(), 3) || !file.close()) {
      std::cerr << "orvix: could not write " << file.path() << "\n";
      file.remove();
      return 1;
    }
    std::cout << file.path().string() << "\n";
    return 0;
  } catch (const std::system_error& error) {
    std::cerr << "orvix: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace orvix
