#include "ui/render/painter.h"

#include <algorithm>

namespace ui {

void Painter::pushClip(Rect rect) {
  const Rect& outer = visible();
  const double x0 = std::max(outer.minX(), rect.minX());
  const double y0 = std::max(outer.minY(), rect.minY());
  const double x1 = std::min(outer.maxX(), rect.maxX());
  const double y1 = std::min(outer.maxY(), rect.maxY());
  visible_.push_back({{x0, y0}, {std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)}});
  add(PushClipCommand{rect});
}

void Painter::popClip() {
  visible_.pop_back();
  add(PopClipCommand{});
}

}  // namespace ui
