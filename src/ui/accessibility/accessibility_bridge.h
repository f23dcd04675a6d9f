#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/core/geometry.h"
#include "ui/runtime/runtime.h"

namespace ui {

// Puts a window on the desktop's accessibility bus (AT-SPI, through ATK and its bridge), so
// screen readers can read and operate it. A window host owns one and calls it in three places:
// it makes it with the window, calls frameDrawn() after each frame it draws, and pump() on each
// turn of its loop.
//
// - What readers see is the laid-out tree of the frame last drawn (Runtime::tree()), compared
//   with the one before to tell them what changed: focus, screens switched, dialogs shown, text.
// - Their actions are the person's own: a control's action is a tap at its middle, an entry's new
//   text is typed into it, through the runtime's input calls.
// - Without an accessibility bus (no session bus, or NO_AT_BRIDGE=1) nothing is loaded, started
//   or printed. With one, the bus is looked up after the first frame, so it never delays it.
class AccessibilityBridge {
 public:
  // `windowOrigin` tells where the window's top-left corner is on the screen, in points.
  AccessibilityBridge(std::string applicationName, Runtime& runtime,
                      std::function<Point()> windowOrigin);
  ~AccessibilityBridge();
  AccessibilityBridge(const AccessibilityBridge&) = delete;
  AccessibilityBridge& operator=(const AccessibilityBridge&) = delete;

  void frameDrawn();
  void pump();

  // Whether readers can reach the window.
  bool connected() const;

 private:
  struct Session;
  std::string applicationName_;
  Runtime& runtime_;
  std::function<Point()> windowOrigin_;
  bool mayHaveBus_ = false;
  bool lookedUp_ = false;
  std::unique_ptr<Session> session_;
};

// Whether the environment names a bus on which an accessibility bus can be asked for. Reads the
// environment only: no connection is made.
bool accessibilityBusMayBeThere();

}  // namespace ui
