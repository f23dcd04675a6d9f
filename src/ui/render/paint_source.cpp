#include "ui/render/paint_source.h"

#include <algorithm>

#include "ui/core/cairo_handles.h"

namespace ui {

namespace {

void setColorSource(cairo_t* cr, Color color) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

}  // namespace

bool paintIsVisible(const Paint& paint) {
  if (const Color* color = std::get_if<Color>(&paint)) return color->alpha > 0;
  const auto& colors = std::get<LinearGradient>(paint).colors;
  return std::any_of(colors.begin(), colors.end(), [](Color c) { return c.alpha > 0; });
}

void setPaintSource(cairo_t* cr, const Paint& paint, Rect rect) {
  if (const Color* color = std::get_if<Color>(&paint)) return setColorSource(cr, *color);
  const LinearGradient& gradient = std::get<LinearGradient>(paint);
  if (gradient.colors.empty()) return setColorSource(cr, Color::clear());
  if (gradient.colors.size() == 1) return setColorSource(cr, gradient.colors.front());

  const PatternHandle pattern(cairo_pattern_create_linear(
      rect.x() + gradient.start.x * rect.width(), rect.y() + gradient.start.y * rect.height(),
      rect.x() + gradient.end.x * rect.width(), rect.y() + gradient.end.y * rect.height()));
  const double last = static_cast<double>(gradient.colors.size() - 1);
  for (size_t i = 0; i < gradient.colors.size(); ++i) {
    const Color& c = gradient.colors[i];
    cairo_pattern_add_color_stop_rgba(pattern.get(), static_cast<double>(i) / last, c.red, c.green,
                                      c.blue, c.alpha);
  }
  // Beyond its ends the gradient holds its end colours, as the phone toolkit's does.
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
  cairo_set_source(cr, pattern.get());
}

}  // namespace ui
