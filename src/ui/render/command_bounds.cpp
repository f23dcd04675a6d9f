#include "ui/render/command_bounds.h"

#include <algorithm>

#include "ui/render/renderer.h"
#include "ui/render/shadow_mask.h"
#include "ui/text/text_layout.h"

namespace ui {

namespace {

// Glyphs may reach beyond their logical line box (accents, italics, emoji); a quarter of the font
// size covers the faces the system uses.
constexpr double textOverhang = 0.25;

Rect outset(const Rect& rect, double by) {
  return rect.insetBy(-by, -by);
}

bool isOpaque(const Paint& paint) {
  const auto opaque = [](const Color& c) { return c.alpha >= 1; };
  if (const Color* color = std::get_if<Color>(&paint)) return opaque(*color);
  const std::vector<Color>& colors = std::get<LinearGradient>(paint).colors;
  return !colors.empty() && std::all_of(colors.begin(), colors.end(), opaque);
}

struct InkBounds {
  double scale;

  std::optional<Rect> operator()(const FillCommand& fill) const { return fill.rect; }
  std::optional<Rect> operator()(const StrokeCommand& stroke) const {
    // A miter at a right angle reaches half the line width along both axes, no further.
    return outset(stroke.rect, std::max(0.0, stroke.lineWidth) / 2);
  }
  std::optional<Rect> operator()(const TextCommand& text) const {
    if (!text.layout) return std::nullopt;
    return outset(Rect{text.origin, text.layout->size()}, text.layout->font().size * textOverhang);
  }
  std::optional<Rect> operator()(const IconCommand& icon) const { return icon.rect; }
  std::optional<Rect> operator()(const PushShadowCommand& shadow) const {
    return outset(shadow.bounds, shadowMargin(shadow.radius, scale))
        .offsetBy(shadow.offset.x, shadow.offset.y);
  }
  template <typename Other>
  std::optional<Rect> operator()(const Other&) const {
    return std::nullopt;
  }
};

}  // namespace

std::optional<Rect> inkBounds(const DisplayCommand& command, double scale) {
  return std::visit(InkBounds{scale}, command);
}

std::optional<Rect> inkBounds(std::span<const DisplayCommand> commands, double scale) {
  std::optional<Rect> bounds;
  for (const DisplayCommand& command : commands) {
    if (const std::optional<Rect> ink = inkBounds(command, scale)) {
      bounds = bounds ? united(*bounds, *ink) : *ink;
    }
  }
  return bounds;
}

std::optional<Rect> opaqueInterior(const DisplayCommand& command) {
  const FillCommand* fill = std::get_if<FillCommand>(&command);
  if (!fill) return std::nullopt;
  if (!isOpaque(fill->paint)) return std::nullopt;
  const Rect& rect = fill->rect;
  if (!(rect.width() > 0) || !(rect.height() > 0)) return std::nullopt;
  // Between two corners an edge is the rectangle's own, so the band from one side to the other
  // between the corners' reach is painted whole, the full length of the shape: of the band
  // across and the band down, the larger.
  const double reach =
      std::clamp(cornerReach(rect, fill->shape), 0.0, std::min(rect.width(), rect.height()) / 2);
  const Rect across = rect.insetBy(0, reach);
  const Rect down = rect.insetBy(reach, 0);
  const auto area = [](const Rect& r) {
    return r.width() > 0 && r.height() > 0 ? r.width() * r.height() : 0.0;
  };
  if (area(across) == 0 && area(down) == 0) return std::nullopt;
  return area(across) >= area(down) ? across : down;
}

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
  if (!a.intersects(b)) return std::nullopt;
  const double x0 = std::max(a.minX(), b.minX());
  const double y0 = std::max(a.minY(), b.minY());
  const double x1 = std::min(a.maxX(), b.maxX());
  const double y1 = std::min(a.maxY(), b.maxY());
  return Rect{{x0, y0}, {x1 - x0, y1 - y0}};
}

Rect united(const Rect& a, const Rect& b) {
  const double x0 = std::min(a.minX(), b.minX());
  const double y0 = std::min(a.minY(), b.minY());
  const double x1 = std::max(a.maxX(), b.maxX());
  const double y1 = std::max(a.maxY(), b.maxY());
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

}  // namespace ui
