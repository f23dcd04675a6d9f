#include "ui/host/wayland_services.h"

namespace ui {

void WaylandServices::startTextInput(KeyboardType keyboard) {
  // SDL's part marks text input on (and has the host place it once the field is laid out).
  sdl_.startTextInput(keyboard);
  window_.startTextInput(keyboard);
}

void WaylandServices::stopTextInput() {
  sdl_.stopTextInput();
  window_.stopTextInput();
}

}  // namespace ui
