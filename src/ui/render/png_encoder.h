#pragma once

#include <cairo.h>

#include <functional>

namespace ui {

// Paints rows [top, top + rows) of the image into `band`, an ARGB32 surface `rows` tall (its
// first row is the image's row `top`) that starts cleared to transparent.
using BandPainter = std::function<void(cairo_t* band, int top, int rows)>;

// Writes a `width` x `height` image to `descriptor` as an 8-bit RGBA PNG, painting it band by
// band of at most `bandRows` rows, so only one band's pixels are ever held. The pixels written are
// exactly those cairo's own PNG writer would write for the whole image painted at once, provided
// the painter's output does not depend on where the band starts. Writes go from the
// descriptor's current position, across short writes and signals. False when the size is not
// a valid PNG size, a band surface cannot be made, or a write fails.
bool encodePng(int descriptor, int width, int height, int bandRows, const BandPainter& paint);

}  // namespace ui
