#pragma once

#include <cairo.h>

#include <memory>

#include "ui/host/headless_host.h"
#include "ui/render/renderer.h"

// Draws full frames of a headless host into one reused 390 x 844 point image at scale 3, the way
// a window draws into its buffer: rebuild, layout, display list, pixels.
class FrameRenderer {
 public:
  FrameRenderer()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1170, 2532),
                 cairo_surface_destroy),
        cr_(cairo_create(surface_.get()), cairo_destroy) {}

  // Returns the number of drawing commands, so the work cannot be optimised away.
  size_t drawFullFrame(ui::HeadlessHost& host) {
    host.runtime().invalidate();
    return drawFrame(host);
  }

  // Draws the host's next frame: rebuilt and laid out only when something changed.
  size_t drawFrame(ui::HeadlessHost& host) {
    const ui::DisplayList list = host.displayList();
    ui::renderDisplayList(cr_.get(), list, 3);
    cairo_surface_flush(surface_.get());
    return list.commands.size();
  }

 private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr_;
};
