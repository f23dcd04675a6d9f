#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ui/core/geometry.h"
#include "ui/layout/environment.h"
#include "ui/render/display_list.h"

struct wl_display;

namespace ui {

struct WindowOptions;

// A window of our own on a Wayland compositor: an xdg-shell toplevel whose frames cairo draws
// into shared memory the compositor reads, with no GL or Vulkan driver in the process. What the
// seat does to it arrives as SDL events on SDL's queue (SDL's event subsystem only, no video), so
// the window host handles it as it handles SDL's own windows. Decorations come from the
// compositor where it offers them (xdg-decoration), from libdecor's plugin otherwise
// (wayland_decor_frame.h), around the content the window draws; the buffer scale follows the
// densest output the window is on. Main thread only, except wake().
class WaylandWindow {
 public:
  // Connects and opens the window, waiting for the compositor's first configure. Throws
  // std::runtime_error with the reason when it cannot.
  explicit WaylandWindow(const WindowOptions& options);
  ~WaylandWindow();
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  // Waits up to `timeoutMs` (forever when negative) for the compositor or a wake(), and handles
  // what came. False once the connection failed.
  bool wait(int timeoutMs);
  // Makes a wait() under way, or the next one, return. Any thread.
  void wake();

  // The window's size in points and its buffer scale, as the compositor last configured them.
  Size points() const;
  int scale() const;
  // Whether a frame may be drawn now: the window was configured and the compositor has taken the
  // last frame (its frame callback came), or has kept it waiting too long. Not yet, and the next
  // wait() ends when the wait is up.
  bool readyForFrame();
  // Draws `list` and shows it. False when nothing could be drawn.
  bool draw(const DisplayList& list);
  // Writes the frame last shown as PNG. False before the first frame.
  bool writeScreenshot(const std::filesystem::path& file) const;
  // Asks for a window of `points`, kept within the minimum size; where the compositor sizes the
  // window itself (maximised, tiled, a phone shell) it keeps its own.
  void resize(Size points);

  // The runtime's requests that go to the compositor.
  void setClipboardText(const std::string& text);
  std::string clipboardText();
  void startTextInput(KeyboardType keyboard);
  void stopTextInput();
  void setTextInputRectangle(Rect area);

  wl_display* display() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ui
