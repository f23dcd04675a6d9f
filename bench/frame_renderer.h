#pragma once

#include <cairo.h>

#include <utility>

#include "ui/core/cairo_handles.h"
#include "ui/host/headless_host.h"
#include "ui/render/frame_compositor.h"

// Draws frames of a headless host into one kept 390 x 844 point image at scale 3, the way a
// window draws into its buffer: rebuild and layout when something changed, display list, pixels.
class FrameRenderer {
 public:
  FrameRenderer() : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1170, 2532)) {}

  // A frame drawn whole: rebuilt, laid out, and every pixel drawn again with nothing kept from
  // the frame before. Returns the number of drawing commands, so the work cannot be optimised away.
  size_t drawFullFrame(ui::HeadlessHost& host) {
    host.runtime().invalidate();
    compositor_.forget();
    return drawFrame(host);
  }

  // The host's next frame as a window draws it: rebuilt only when something changed, and only
  // the pixels that changed drawn again.
  size_t drawFrame(ui::HeadlessHost& host) {
    ui::DisplayList list = host.displayList();
    const size_t commands = list.commands.size();
    compositor_.draw(surface_.get(), std::move(list), 3);
    return commands;
  }

  cairo_surface_t* surface() { return surface_.get(); }

 private:
  ui::SurfaceHandle surface_;
  ui::FrameCompositor compositor_;
};
