#pragma once

#include <cairo.h>

#include <span>
#include <string_view>

namespace ui {

// One step of an icon's outline. Points are in the icon's view box units: one (x, y) pair for a
// move or a line, three for a curve (two control points, then the end), none for the others.
// A fill paints everything since the previous fill, then starts a new path.
enum class OutlineVerb : unsigned char { moveTo, lineTo, curveTo, close, fillNonZero, fillEvenOdd };

// An icon of the pinned set as the cairo drawing its SVG document makes, turned into data when
// the program is built, so that drawing an icon needs no SVG library at run time.
struct IconOutline {
  std::string_view file;  // below the icon set's assets folder, without ".svg"
  double viewBoxWidth = 0;
  double viewBoxHeight = 0;
  std::span<const OutlineVerb> verbs;
  std::span<const double> points;
};

// The outline of `file` (e.g. "fill/house-fill"), or null when the program holds none.
const IconOutline* builtInIconOutline(std::string_view file);

// Every outline the program holds, in no particular order.
std::span<const IconOutline> builtInIconOutlines();

// Fills `outline` into `cr` fitted and centred in a `width` x `height` box at the origin of the
// user space, keeping its aspect ratio, as an SVG renderer draws a document into a viewport.
void fillIconOutline(cairo_t* cr, const IconOutline& outline, double width, double height);

}  // namespace ui
