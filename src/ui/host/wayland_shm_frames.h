#pragma once

#include <SDL.h>
#include <cairo.h>

#include <memory>
#include <span>

#include "ui/core/geometry.h"

struct wl_display;
struct wl_surface;

namespace ui {

// A Wayland window's frames in shared-memory buffers handed straight to the compositor.
//
// SDL 2.26 gives a Wayland window no framebuffer of its own, only GL: a texture the size of the
// window, a copy of every frame into it, and a GL driver in the process (Mesa's software GL alone
// outweighs the rest of the app). cairo draws on the CPU anyway, so here it draws into a wl_shm
// buffer that the compositor reads directly, as an X server reads a shared-memory image.
//
// Buffers take turns: the compositor may still read the one last shown while the next frame is
// drawn into another (two for a window of our own, which waits for a free one without blocking,
// see hasFreeBuffer(); three for an SDL window). Each buffer remembers what changed since it last
// held the shown frame, and is brought up to date from the shown one before it is drawn into, so
// whoever draws finds the last frame in it and need only draw what changed. Main thread only, like
// the window.
class WaylandShmFrames {
 public:
  // Null when `window` is not a Wayland window or its compositor offers no shared memory.
  static std::unique_ptr<WaylandShmFrames> forWindow(SDL_Window* window);
  // Frames for `surface` on `display`, a window of our own. Null when the compositor offers no
  // shared memory.
  static std::unique_ptr<WaylandShmFrames> forSurface(wl_display* display, wl_surface* surface);
  ~WaylandShmFrames();
  WaylandShmFrames(const WaylandShmFrames&) = delete;
  WaylandShmFrames& operator=(const WaylandShmFrames&) = delete;

  // Whether a buffer of `width` x `height` device pixels is free to draw into, or can be made:
  // false while the compositor holds every buffer. Never waits.
  bool hasFreeBuffer(int width, int height);

  // A buffer of `width` x `height` device pixels to draw the next frame into, as an ARGB32 image;
  // null when none can be made. `holdsLastFrame` tells whether it holds the frame last shown
  // (false for the first frame at a size).
  cairo_surface_t* nextFrame(int width, int height, bool& holdsLastFrame);

  // Shows the buffer nextFrame() gave out; `changed` are the device-pixel rectangles in which it
  // differs from the frame shown before. False when the connection failed.
  bool show(std::span<const Rect> changed);

  // The frame last shown, or null before the first.
  cairo_surface_t* shownFrame() const;

 private:
  struct Connection;
  struct Buffer;
  explicit WaylandShmFrames(std::unique_ptr<Connection> connection);

  std::unique_ptr<Connection> connection_;
};

}  // namespace ui
