#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/core/geometry.h"

namespace ui::testing {

// A Wayland compositor of the test's own (libwayland-server) whose seat is a touch screen, for
// the one kind of input no compositor here can inject: fingers. It offers what the native window
// needs and no more (wl_compositor, wl_shm, xdg-shell, a wl_seat with touch only), sizes the window
// to `windowPoints` at scale 1, takes every frame at once, and sends the touch events a test asks
// for to the window's surface through wl_touch, as a touch screen's driver makes a compositor do.
// It serves on a thread of its own, on a socket in `runtimeFolder` (XDG_RUNTIME_DIR's role).
class WaylandTouchCompositor {
 public:
  // Null, with the reason in `whyNot`, when it cannot serve.
  static std::unique_ptr<WaylandTouchCompositor> start(const std::string& runtimeFolder,
                                                       Size windowPoints, std::string& whyNot);
  ~WaylandTouchCompositor();
  WaylandTouchCompositor(const WaylandTouchCompositor&) = delete;
  WaylandTouchCompositor& operator=(const WaylandTouchCompositor&) = delete;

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

 private:
  WaylandTouchCompositor() = default;
  struct Server;
  std::unique_ptr<Server> server_;
};

}  // namespace ui::testing
