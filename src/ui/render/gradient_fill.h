#pragma once

#include <cairo.h>

#include "ui/core/geometry.h"
#include "ui/render/paint.h"

namespace ui {

// Fills `shape` in `rect` (user space) with `gradient`. Pixman computes a diagonal gradient pixel
// by pixel, which for a card-sized fill at scale 3 costs milliseconds a frame; so the filled
// shape is rendered once into an image, cached by everything that shapes its pixels (the
// subpixel position to an eighth of a pixel included), and copied on later frames. Fills too
// large for the cache, or under a rotating transform, are drawn directly.
void paintGradientFill(cairo_t* cr, Rect rect, const ShapeOutline& shape,
                       const LinearGradient& gradient);

}  // namespace ui
