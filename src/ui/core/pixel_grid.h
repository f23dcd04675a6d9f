#pragma once

#include <cairo.h>

#include "ui/core/geometry.h"

namespace ui {

// Paints the current source of `cr` through `mask`, one mask pixel per device pixel, with the
// mask's top-left corner at the device pixel nearest to `origin` (user space; halves round up).
// Without a scale or a fractional offset in the pattern, pixman composites the mask directly
// instead of through its far slower resampling filters, and icons stay crisp.
void maskAtDevicePixel(cairo_t* cr, cairo_surface_t* mask, Point origin);

// `rect` (user space) grown outwards to whole device pixels, so clipping to it cuts no pixel in
// part and leaves antialiased edges inside it untouched.
Rect pixelAligned(cairo_t* cr, const Rect& rect);

// The whole device pixels inside `rect` (user space), as a rectangle in user space; empty (zero
// width or height) when no pixel lies wholly inside.
Rect pixelInterior(cairo_t* cr, const Rect& rect);

}  // namespace ui
