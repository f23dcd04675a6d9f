#pragma once

#include <cairo.h>

#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/text/text_layout.h"

namespace ui {

// Draws a layout made by TextEngine with its top-left corner at `origin` (in the user space of
// `cr`, which is in points; the caller has already scaled it). Glyphs land where measuring put
// them at any scale. A layout made elsewhere (a test's stand-in) draws nothing.
void paintText(cairo_t* cr, const TextLayout& layout, Point origin, Color color);

}  // namespace ui
