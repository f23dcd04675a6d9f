#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/geometry.h"

namespace ui::testing {

// A Wayland compositor of the test's own (libwayland-server), for what no compositor here can do
// on request: touch a window, and move it between outputs of different scales. It offers what the
// native window needs and no more (wl_compositor, wl_shm, xdg-shell, decorations of its own
// through xdg-decoration, a wl_seat that is a touch screen only, and outputs), sizes the window to
// `windowPoints`, takes every frame at once, and sends the window's surface the touch events and
// output entries a test asks for, as a compositor does when a finger touches the screen or a window
// is dragged to another monitor. It serves on a thread of its own, on a socket in `runtimeFolder`
// (XDG_RUNTIME_DIR's role).
class WaylandTestCompositor {
 public:
  // Null, with the reason in `whyNot`, when it cannot serve.
  // One output for each of `outputScales`, none with none.
  static std::unique_ptr<WaylandTestCompositor> start(const std::string& runtimeFolder,
                                                      Size windowPoints,
                                                      const std::vector<int>& outputScales,
                                                      std::string& whyNot);
  ~WaylandTestCompositor();
  WaylandTestCompositor(const WaylandTestCompositor&) = delete;
  WaylandTestCompositor& operator=(const WaylandTestCompositor&) = delete;

  // The socket's name, for WAYLAND_DISPLAY.
  const std::string& socketName() const;
  // Whether a window was configured and its client holds a wl_touch, so touches reach it.
  bool touchable() const;

  // Each sends one touch event (with its frame) to the window's surface, at points in it, and
  // returns once it went out. `cancel` tells the window the compositor took every touch on it.
  void down(std::int32_t id, Point at);
  void motion(std::int32_t id, Point at);
  void up(std::int32_t id);
  void cancel();

  // Tells the window's surface it now lies on (enter) or no longer on (leave) output `index`.
  void enter(std::size_t index);
  void leave(std::size_t index);

 private:
  WaylandTestCompositor() = default;
  struct Server;
  std::unique_ptr<Server> server_;
};

}  // namespace ui::testing
