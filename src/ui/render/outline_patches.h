#pragma once

#include <cairo.h>

#include <span>

#include "ui/core/geometry.h"
#include "ui/render/paint.h"

namespace ui {

// Rounded shapes drawn as patches from kept corner coverage.
//
// Cairo turns every rounded shape into a polygon afresh (flattening each corner curve) and scans
// it row by row over its whole height. A button's fill or a card's hairline border pays for that
// frame after frame, most of it fixed cost rather than pixels. When the shape is drawn
// at the device scale, on a bitmap, without rotation, it is drawn in patches instead:
//
//     +-----+-----------+-----+
//     |  A  |     b     |  A  |   A  corners: coverage rendered once and kept (per shape, size,
//     +-----+-----------+-----+      line width, scale and position within a pixel, to an eighth)
//     |  c  |     d     |  c  |   b  straight runs along the top and bottom edges
//     +-----+-----------+-----+   c  straight runs along the sides
//     |  A  |     b     |  A  |   d  the middle: filled for a fill, left alone for a stroke
//     +-----+-----------+-----+
//
// A gradient's corners are kept in colour rather than as coverage: pixman works a gradient out
// pixel by pixel, which over a card's corner patches (mostly empty for an outline) is dear at
// scale 3.
//
// Every patch ends on a whole pixel, so no pixel is painted twice. A shape whose straight runs are
// too short to be worth cutting out (a circle, a small capsule's ends) keeps the whole of that
// axis in its coverage image, up to a size; anything else is drawn directly.

// Fills `shape` in `rect` (user space) with `paint`, leaving out `holes`: whole device pixels
// inside the shape, apart from one another, that the caller will paint over opaquely.
// `deviceScale` is the target's pixels per point.
void fillOutline(cairo_t* cr, Rect rect, const ShapeOutline& shape, const Paint& paint,
                 double deviceScale, std::span<const Rect> holes = {});

// Strokes the outline of `shape` in `rect` (user space) with `paint` and `lineWidth`.
void strokeOutline(cairo_t* cr, Rect rect, const ShapeOutline& shape, const Paint& paint,
                   double lineWidth, double deviceScale);

}  // namespace ui
