#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/core/geometry.h"

struct wl_display;
struct wl_surface;

namespace ui {

struct DecorLibrary;

// A window's frame drawn by the client, through libdecor, for a compositor that draws none: a
// title bar with the window's title and its buttons (minimise, maximise, close), and borders that
// move and resize the window when pressed. libdecor owns the surface's xdg-shell toplevel; the
// window keeps drawing its content into its own surface at the content size, which the frame's
// parts surround.
class WaylandDecorFrame {
 public:
  struct Events {
    // The compositor configured the window: the content size it asks for, nothing where it
    // leaves the size to the window (a floating window). Answers the size the content will have.
    std::function<Size(std::optional<Size> asked)> configure;
    // The frame's close button was pressed, or the compositor asked the window to close.
    std::function<void()> close;
    // The frame changed its parts, which show with the content surface's next commit.
    std::function<void()> commit;
  };

  // Decorates `surface` as a toplevel window and maps it; its first configure arrives with the
  // display's next events. Null where libdecor or a plugin of it is missing (said in one line on
  // standard error) or refuses the window.
  static std::unique_ptr<WaylandDecorFrame> decorate(wl_display* display, wl_surface* surface,
                                                     const std::string& title,
                                                     const std::string& appId, Size minimum,
                                                     Events events);
  ~WaylandDecorFrame();
  WaylandDecorFrame(const WaylandDecorFrame&) = delete;
  WaylandDecorFrame& operator=(const WaylandDecorFrame&) = delete;

  // The content takes a size of the window's own choosing: the frame follows where the window
  // floats (the compositor sizes it otherwise, and says so in a configure).
  void resize(Size content);
  // libdecor reported an error that leaves the window unusable (an incompatible compositor).
  bool failed() const;

 private:
  WaylandDecorFrame() = default;
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ui
