#pragma once

#include <cairo.h>

#include "ui/core/geometry.h"
#include "ui/render/paint.h"

namespace ui {

// Whether painting `paint` can change any pixel (a clear colour or a gradient without colours
// cannot), so callers can skip building a path for nothing.
bool paintIsVisible(const Paint& paint);

// Sets the source of `cr` to `paint`; a gradient runs between its unit points of `rect` (user
// space of `cr`), its colours spaced evenly from start to end.
void setPaintSource(cairo_t* cr, const Paint& paint, Rect rect);

}  // namespace ui
