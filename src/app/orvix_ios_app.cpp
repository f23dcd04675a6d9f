#include "app/orvix_ios_app.h"

#include <exception>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/application_id.h"
#include "app/content_view.h"
#include "app/motion_setting.h"
#include "app/text_scale_setting.h"
#include "design/app_icon.h"
#include "platform/temporary_file.h"
#include "ui/host/desktop_text_scale.h"
#include "ui/host/headless_host.h"
#include "ui/host/window_host.h"

namespace orvix {

int OrvixIOSApp::run() const {
  // The display is started once and held while the window opens: starting it is most of a
  // window's start-up cost (the display connection, the input method).
  if (const std::unique_ptr<ui::WindowDisplay> display = ui::WindowDisplay::start(applicationId)) {
    try {
      ui::WindowHost host(ContentView(), ui::WindowOptions{
                                             .title = "ORVIX",
                                             .icon = AppIcon(),
                                             .iconSide = AppIcon::side,
                                             .motion = motionPreferenceFromEnvironment(),
                                             .textScale = textScaleFromEnvironment(),
                                             .closeAfterFirstFrame = exitAfterFirstFrame,
                                         });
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
    host.runtime().setTextScale(
        textScaleFromEnvironment().value_or(ui::DesktopTextScale::read().value_or(1)));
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
