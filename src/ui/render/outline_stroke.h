#pragma once

#include <cairo.h>

#include "ui/core/geometry.h"
#include "ui/render/paint.h"

namespace ui {

// Strokes the outline of `shape` in `rect` (user space) with the current source and `lineWidth`.
// `deviceScale` is the target's pixels per point.
//
// Cairo turns every stroke into a polygon afresh (flattening each corner curve and joining its
// pieces) and scans it row by row over its whole height: for a card's hairline border that costs
// a tenth of a millisecond, frame after frame, for a handful of pixels. When the stroke is drawn at
// the device scale, on a bitmap, without rotation, it is drawn as nine patches instead: the four
// corners come from a coverage image rendered once and kept (per shape, size, line width, scale
// and position within a pixel, to an eighth), and the four straight runs between them are filled
// as the bars they are. Anything else is stroked directly.
void strokeOutline(cairo_t* cr, Rect rect, const ShapeOutline& shape, double lineWidth,
                   double deviceScale);

}  // namespace ui
