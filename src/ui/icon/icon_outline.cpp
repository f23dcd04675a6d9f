#include "ui/icon/icon_outline.h"

#include <algorithm>

namespace ui {

const IconOutline* builtInIconOutline(std::string_view file) {
  const std::span<const IconOutline> outlines = builtInIconOutlines();
  const auto found = std::find_if(outlines.begin(), outlines.end(),
                                  [&](const IconOutline& o) { return o.file == file; });
  return found == outlines.end() ? nullptr : &*found;
}

void fillIconOutline(cairo_t* cr, const IconOutline& outline, double width, double height) {
  if (!(outline.viewBoxWidth > 0) || !(outline.viewBoxHeight > 0)) return;
  const double scale = std::min(width / outline.viewBoxWidth, height / outline.viewBoxHeight);
  cairo_save(cr);
  cairo_translate(cr, (width - outline.viewBoxWidth * scale) / 2,
                  (height - outline.viewBoxHeight * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_new_path(cr);
  std::size_t next = 0;
  // The generator writes exactly the points each verb takes; the bounds checks only keep a
  // hand-edited table from reading past its end.
  const auto take = [&](std::size_t pairs) {
    const bool enough = next + pairs * 2 <= outline.points.size();
    const double* p = enough ? outline.points.data() + next : nullptr;
    next += pairs * 2;
    return p;
  };
  for (const OutlineVerb verb : outline.verbs) {
    switch (verb) {
      case OutlineVerb::moveTo:
        if (const double* p = take(1)) cairo_move_to(cr, p[0], p[1]);
        break;
      case OutlineVerb::lineTo:
        if (const double* p = take(1)) cairo_line_to(cr, p[0], p[1]);
        break;
      case OutlineVerb::curveTo:
        if (const double* p = take(3)) cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]);
        break;
      case OutlineVerb::close:
        cairo_close_path(cr);
        break;
      case OutlineVerb::fillNonZero:
      case OutlineVerb::fillEvenOdd:
        cairo_set_fill_rule(cr, verb == OutlineVerb::fillEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                 : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        break;
    }
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

}  // namespace ui
