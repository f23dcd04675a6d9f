#include "ui/host/wayland_choice.h"

#include <wayland-client.h>

#include <cstdlib>

namespace ui {

bool nativeWaylandChosen(const char* driver, const char* waylandDisplay,
                         const char* waylandSocket) {
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (!set(waylandDisplay) && !set(waylandSocket)) return false;
  if (!set(driver)) return true;
  // SDL reads a list of drivers to try in turn, the first that starts winning.
  const std::string_view drivers = driver;
  return drivers.substr(0, drivers.find(',')) == "wayland";
}

bool nativeWaylandChosen() {
  return nativeWaylandChosen(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY"),
                             std::getenv("WAYLAND_SOCKET"));
}

bool waylandCompositorAnswers() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  wl_display_disconnect(display);
  return true;
}

}  // namespace ui
