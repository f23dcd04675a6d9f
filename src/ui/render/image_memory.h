#pragma once

#include "ui/core/cairo_handles.h"

namespace ui {

// A new transparent ARGB32 image of `width` x `height` pixels. A window-sized image from
// cairo_image_surface_create is faulted in 4 KiB page by page as it is first drawn, which for a
// phone-sized window at scale 3 costs more than drawing the frame; images of 2 MiB and more are
// mapped here in transparent huge pages instead and populated in one call, a fraction of that.
// Falls back to cairo's own allocation wherever the system refuses; nullptr for an empty size.
SurfaceHandle makeImage(int width, int height);

}  // namespace ui
