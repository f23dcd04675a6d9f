#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/core/geometry.h"
#include "ui/core/motion_preference.h"
#include "ui/runtime/runtime.h"
#include "ui/view/view.h"

struct SDL_Window;
struct wl_display;

namespace ui {

class SdlVideo;

// What windows are opened on, held while they are open: SDL's video for SDL's windows (so that a
// window costs no second start of it), or, where windows are native Wayland windows, SDL's event
// queue alone once the compositor has answered. `applicationId` (reverse DNS, the desktop entry's
// base name) becomes every window's class on X11 and app id on Wayland; see SdlVideo.
class WindowDisplay {
 public:
  // Null where no display a person can see answers (no display server, SDL's dummy and offscreen
  // drivers).
  static std::unique_ptr<WindowDisplay> start(std::string_view applicationId = {});
  ~WindowDisplay();
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

 private:
  WindowDisplay() = default;
  std::unique_ptr<SdlVideo> video_;
  bool events_ = false;
};

struct WindowOptions {
  std::string title;
  // The window's own icon, for title bars and task switchers that take it from the window (X11;
  // Wayland compositors use the desktop entry's): `icon` laid out in a square of `iconSide`
  // points. Set after the first frame, so it never delays it.
  std::optional<View> icon;
  double iconSide = 64;
  Size size{390, 844};         // points
  Size minimumSize{320, 568};  // points
  MotionPreference motion = MotionPreference::full;
  // The reader's text size (see Runtime::setTextScale). Unset, the window follows the desktop's
  // text scaling setting while it is open (DesktopTextScale).
  std::optional<double> textScale;
  // run() returns right after the first frame reached the window, as if it had been closed: for
  // timing start-up from outside the process.
  bool closeAfterFirstFrame = false;
};

// Runs a root view in a resizable desktop window. Main thread only; one window host at a time,
// since it is the one that wakes for the process's main-thread executor.
//
// Under a Wayland compositor the window is a Wayland window of our own (wayland_window.h), with
// only SDL's event queue, so no GL or Vulkan driver is ever loaded; elsewhere (X11, SDL's offscreen
// and dummy drivers) it is SDL's. The rule: a native Wayland window where WAYLAND_DISPLAY (or
// WAYLAND_SOCKET) is set and SDL_VIDEODRIVER is unset or names "wayland" first; SDL for every
// other driver it names, so SDL_VIDEODRIVER=x11 opens an X11 window (XWayland) as before. Input
// from either arrives as SDL events, and the runtime sees no difference.
//
// Contract:
// - Nothing is drawn while nothing changes: the host sleeps until an event comes (SDL's queue, or
//   the compositor's connection) and draws only when
//   the runtime has something to rebuild or the window changed size or density. A repaint the
//   system asks for shows the last frame again without drawing it.
// - Work posted to platform::MainExecutor from any thread wakes the host through its event queue
//   and runs on the main thread before the next frame.
// - On Wayland a frame waits until the compositor has taken the last one (its frame callback).
// - Sizes and input positions are in points; the drawable may have more pixels per point on a
//   high-density display, and frames are drawn at that density.
class WindowHost {
 public:
  // Whether windows open as native Wayland windows in this environment (the rule above).
  static bool opensNativeWaylandWindows();

  // Opens the window. Throws std::runtime_error with SDL's or the compositor's reason when it
  // cannot.
  WindowHost(View root, WindowOptions options);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Shows the window until it is closed (or the process is asked to quit). Returns an exit
  // status: 0 when closed, 1 when SDL's event queue failed.
  int run();
  // Handles events and draws as run() does for at most `duration`, then returns. False once the
  // window was closed. For tests and for embedding in another loop.
  bool runFor(std::chrono::milliseconds duration);

  Runtime& runtime();
  // Frames drawn since the window opened.
  int frameCount() const;
  // Drawable pixels per point.
  double scale() const;
  // How frames reach the window: "framebuffer" where cairo draws into the pixels the display
  // server takes, else SDL's renderer name (a GL renderer under Wayland).
  std::string rendererName() const;
  // SDL's id of the window, for events addressed to it (0 for a native Wayland window, whose
  // events name no window).
  std::uint32_t windowID() const;
  // The window as its display server knows it, for reading back what it shows: SDL's window, or
  // the connection of a native Wayland window; the other is null.
  struct NativeWindow {
    SDL_Window* sdl = nullptr;
    wl_display* wayland = nullptr;
  };
  NativeWindow nativeWindow() const;
  // Asks for a window of `points`, within the minimum size. The window manager may size it
  // otherwise (a maximised or tiled window, a phone shell).
  void resize(Size points);
  // Writes what the window shows as PNG, read back from the renderer. False before the first frame
  // or when it failed.
  bool writeScreenshot(const std::filesystem::path& file);

 private:
  struct Native;
  std::unique_ptr<Native> native_;
};

}  // namespace ui
