#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ui/core/cairo_handles.h"
#include "ui/core/geometry.h"
#include "ui/host/sdl_handles.h"
#include "ui/host/wayland_shm_frames.h"
#include "ui/render/display_list.h"
#include "ui/render/frame_compositor.h"

namespace ui {

// Draws display lists into a window, in one of three ways:
// - where the display server takes a window's pixels directly (X11's shared-memory images), cairo
//   paints straight into the window's own framebuffer and only the changed rectangles are sent:
//   one copy of the frame in memory, no renderer, no GL driver;
// - in a Wayland window (which SDL 2.26 gives no framebuffer) cairo paints into shared-memory
//   buffers handed to the compositor (WaylandShmFrames), again without GL;
// - elsewhere cairo paints into an image of its own, copied into a streaming texture the size of
//   the window's drawable that a renderer shows.
// Every way follows the drawable's size, so resizes and moves between displays of different
// density stay sharp.
class SdlCanvas {
 public:
  // Throws std::runtime_error with SDL's reason when the window has no usable renderer. May
  // recreate the window (SDL does so to give it a GL surface), so create the canvas while the
  // window is still hidden.
  explicit SdlCanvas(SDL_Window* window);

  // How frames reach the window: "framebuffer" when drawn into the window's own pixels,
  // "wayland-shm" through a Wayland compositor's shared memory, else the renderer's name as SDL
  // gives it ("software", "opengl", "opengles2").
  std::string rendererName() const;

  // Renders `list` (in window points) at the window's current scale and shows it. False when
  // nothing could be drawn (a minimised window has no pixels).
  bool draw(const DisplayList& list);
  // Shows the last frame again, for a window the system asked to repaint.
  void present();
  // The window changed size: its framebuffer, if drawn into, is a new one holding no frame.
  void windowResized();

  // Drawable pixels per window point, as of the last draw.
  double scale() const { return scale_; }
  // Where the window's coordinates are pixels (a scaled X11 desktop), how many make a point; the
  // frame is drawn at that density. Elsewhere the window's size is in points already.
  void setPixelsPerPoint(int pixelsPerPoint) { pixelsPerPoint_ = pixelsPerPoint; }
  Size pixelSize() const { return {static_cast<double>(width_), static_cast<double>(height_)}; }

  // Writes what the renderer shows as PNG: the last frame as read back from the renderer's output,
  // not from the texture, so it proves the frame reached the window. False before the first
  // frame or when reading or writing failed.
  bool writeScreenshot(const std::filesystem::path& file);

 private:
  int windowWidthInPoints() const;
  int pixelsPerPoint_ = 1;
  bool ensureTexture(int width, int height);
  bool drawIntoFramebuffer(const DisplayList& list);
  bool drawThroughRenderer(const DisplayList& list);
  bool drawIntoSharedMemory(const DisplayList& list);

  SDL_Window* window_;
  // Set when frames go to a Wayland compositor through shared memory.
  std::unique_ptr<WaylandShmFrames> sharedMemory_;
  // Null when frames are drawn into the window's framebuffer.
  SdlRendererHandle renderer_;
  SdlTextureHandle texture_;
  // The kept frame: over the window's framebuffer, or an image of its own for the renderer path.
  SurfaceHandle frame_;
  const SDL_Surface* framebuffer_ = nullptr;  // the window surface frame_ wraps, if any
  FrameCompositor compositor_;
  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;
};

}  // namespace ui
