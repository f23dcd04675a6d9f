#include "ui/text/text_painter.h"

#include <pango/pangocairo.h>

#include "ui/text/pango_text_layout.h"

namespace ui {

// The layout keeps the font options it was measured with (no hinting), so drawing at any scale of
// `cr` places every glyph where measuring put it; cairo rasterises the outlines for the scale.
// Layouts not made by the text engine draw nothing.
void paintText(cairo_t* cr, const TextLayout& layout, Point origin, Color color) {
  const auto* const shaped = dynamic_cast<const PangoTextLayout*>(&layout);
  if (!shaped || color.alpha <= 0) return;
  cairo_save(cr);
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  for (const TextBlock& block : shaped->blocks()) {
    cairo_move_to(cr, origin.x + block.offset.x, origin.y + block.offset.y);
    pango_cairo_show_layout(cr, block.layout.get());
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

}  // namespace ui
