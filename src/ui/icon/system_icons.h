#pragma once

#include <cairo.h>

#include <string_view>

#include "ui/core/color.h"
#include "ui/core/font.h"
#include "ui/core/geometry.h"

namespace ui {

struct IconOutline;

// The one table from system icon names (as the phone platform spells them, e.g. "house.fill") to
// icons of the pinned Phosphor set, built into the program. Null for a name the table does not
// hold.
const IconOutline* systemIconOutline(std::string_view systemName);

// The size a system icon takes next to text of `font`, the way a symbol glyph does: a square 1.2
// times the font size on each side (a symbol beside 17-point text stands about 20 points tall).
Size systemIconSize(Font font);

// Draws the icon `systemName` fitted and centred in `rect` (points, in the user space of `cr`),
// tinted `color`. `scale` is pixels per point, so rasterised masks can be cached per pixel size.
// Unknown names draw nothing.
void paintSystemIcon(cairo_t* cr, std::string_view systemName, Rect rect, Color color,
                     double scale);

}  // namespace ui
