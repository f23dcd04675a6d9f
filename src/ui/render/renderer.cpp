#include "ui/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "ui/core/pixel_grid.h"
#include "ui/icon/system_icons.h"
#include "ui/render/command_bounds.h"
#include "ui/render/command_nesting.h"
#include "ui/render/covered_areas.h"
#include "ui/render/gradient_fill.h"
#include "ui/render/outline_patches.h"
#include "ui/render/paint_source.h"
#include "ui/render/shadow_content_hash.h"
#include "ui/render/shadow_mask.h"
#include "ui/render/shadow_mask_cache.h"
#include "ui/text/text_painter.h"

namespace ui {

namespace {

std::int64_t quantised(double value) {
  return std::isfinite(value) ? std::llround(value * 64) : 0;
}

// Paints a range of a display list. Nested pushes are painted by recursion on their own range,
// so every save, group and clip is undone before the range ends, however the list is nested.
class CommandPainter {
 public:
  CommandPainter(cairo_t* cr, std::span<const DisplayCommand> commands,
                 std::span<const std::size_t> closers, double scale, Rect clip)
      : cr_(cr), commands_(commands), closers_(closers), scale_(scale), clip_(clip) {}

  void compositeGroups(GroupCompositing groups) { groups_ = groups; }

  void substitute(std::span<const MovingLayer> runs, const std::function<void(std::size_t)>& draw) {
    substitutes_ = runs;
    drawSubstitute_ = &draw;
  }

  void paint(std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const DisplayCommand& command = commands_[i];
      if (const std::optional<std::size_t> run = substituteAt(i)) {
        (*drawSubstitute_)(*run);
        i = std::max(i, std::min(substitutes_[*run].end, end) - 1);
      } else if (isPush(command)) {
        const std::size_t close = std::min(closers_[i], end);
        std::visit([&](const auto& push) { paintNested(push, i + 1, close); }, command);
        i = close;
      } else if (!isPop(command) && isVisible(command)) {
        if (const auto* fill = std::get_if<FillCommand>(&command)) {
          paintFill(*fill, i + 1, end);
        } else {
          std::visit([&](const auto& draw) { paintCommand(draw); }, command);
        }
      }
    }
  }

 private:
  // Scroll views put far more into the list than the window shows; a cheap bounds test skips
  // the rest before any path is built.
  bool isVisible(const DisplayCommand& command) const {
    const std::optional<Rect> ink = inkBounds(command, scale_);
    return ink && clip_.intersects(*ink);
  }

  // A fill followed, within [after, end), by opaque fills over parts of it leaves those parts out:
  // a screen's background under its cards is otherwise written twice, and at scale 3 every
  // full-window pass costs most of a millisecond.
  void paintFill(const FillCommand& fill, std::size_t after, std::size_t end) {
    if (!paintIsVisible(fill.paint)) return;
    if (const auto* gradient = std::get_if<LinearGradient>(&fill.paint)) {
      return paintGradientFill(cr_, fill.rect, fill.shape, *gradient);
    }
    const std::vector<Rect> holes = hiddenParts(fill, after, end);
    fillOutline(cr_, fill.rect, fill.shape, fill.paint, scale_, holes);
  }

  // Whole device pixels inside `fill`'s outline that later commands surely paint over opaquely,
  // as a few separate rectangles, the largest first. Only fills large enough to pay for the look
  // ahead are given any.
  std::vector<Rect> hiddenParts(const FillCommand& fill, std::size_t after, std::size_t end) {
    constexpr double smallestFill = 128 * 128;  // device pixels
    constexpr double smallestHole = 32;         // device pixels on either side
    constexpr std::size_t holeLimit = 8;
    if (!substitutes_.empty() || after >= end ||
        !(fill.rect.width() * fill.rect.height() * scale_ * scale_ >= smallestFill)) {
      return {};
    }
    const std::optional<Rect> inside =
        opaqueInterior(FillCommand{fill.rect, fill.shape, Color::black()});
    const std::optional<Rect> drawn = inside ? intersection(*inside, clip_) : std::nullopt;
    if (!drawn) return {};
    std::vector<Rect> candidates;
    for (const Rect& covered : opaquelyCoveredAreas(commands_, closers_, after, end, {})) {
      const std::optional<Rect> part = intersection(covered, *drawn);
      if (!part) continue;
      const Rect pixels = pixelInterior(cr_, *part);
      double x0 = pixels.minX();
      double y0 = pixels.minY();
      double x1 = pixels.maxX();
      double y1 = pixels.maxY();
      cairo_user_to_device_distance(cr_, &x0, &y0);
      cairo_user_to_device_distance(cr_, &x1, &y1);
      if (std::abs(x1 - x0) >= smallestHole && std::abs(y1 - y0) >= smallestHole) {
        candidates.push_back(pixels);
      }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Rect& l, const Rect& r) {
      return l.width() * l.height() > r.width() * r.height();
    });
    std::vector<Rect> holes;
    for (const Rect& candidate : candidates) {
      const bool apart = std::none_of(holes.begin(), holes.end(), [&](const Rect& hole) {
        return intersection(hole, candidate).has_value();
      });
      if (apart) holes.push_back(candidate);
      if (holes.size() == holeLimit) break;
    }
    return holes;
  }

  void paintCommand(const StrokeCommand& stroke) {
    if (!(stroke.lineWidth > 0) || !paintIsVisible(stroke.paint)) return;
    strokeOutline(cr_, stroke.rect, stroke.shape, stroke.paint, stroke.lineWidth, scale_);
  }

  void paintCommand(const TextCommand& text) {
    if (text.layout && text.color.alpha > 0) paintText(cr_, *text.layout, text.origin, text.color);
  }

  void paintCommand(const IconCommand& icon) {
    if (icon.color.alpha > 0) paintSystemIcon(cr_, icon.name, icon.rect, icon.color, scale_);
  }

  template <typename NotDrawn>
  void paintCommand(const NotDrawn&) {}

  void paintNested(const PushClipCommand& push, std::size_t begin, std::size_t end) {
    const Rect& rect = push.rect;
    const double reach = cornerReach(rect, push.shape);
    // Clipping to a curved outline makes cairo build a coverage mask for everything drawn
    // through it. The outline differs from its rectangle only within `reach` of the top and
    // bottom edges, so only those bands are clipped to it; the band between them, cut on whole
    // device pixels so that no pixel is painted by two passes, takes a plain rectangle.
    const Rect middle = reach > 0 ? pixelInterior(cr_, {{rect.x(), rect.y() + reach},
                                                        {rect.width(), rect.height() - 2 * reach}})
                                  : rect;
    if (!(middle.height() > 0)) return paintClipped(rect, &push, begin, end);
    const Rect band{{rect.x(), middle.y()}, {rect.width(), middle.height()}};
    paintClipped(band, nullptr, begin, end);
    if (reach > 0) {
      paintClipped({rect.origin, {rect.width(), band.minY() - rect.minY()}}, &push, begin, end);
      paintClipped({{rect.x(), band.maxY()}, {rect.width(), rect.maxY() - band.maxY()}}, &push,
                   begin, end);
    }
  }

  // Paints the range clipped to `area`, and within it to the outline of `outline` if given.
  void paintClipped(const Rect& area, const PushClipCommand* outline, std::size_t begin,
                    std::size_t end) {
    const std::optional<Rect> visible = intersection(clip_, area);
    if (!visible) return;
    cairo_save(cr_);
    cairo_rectangle(cr_, area.x(), area.y(), area.width(), area.height());
    cairo_clip(cr_);
    if (outline) {
      appendShapePath(cr_, outline->rect, outline->shape);
      cairo_clip(cr_);
    }
    paintWithin(*visible, begin, end);
    cairo_restore(cr_);
  }

  // Opacity composites everything inside as one layer, so overlapping parts do not show through
  // each other. The layer is clipped to what the range can touch: a group is otherwise as large
  // as the whole window.
  void paintNested(const PushOpacityCommand& push, std::size_t begin, std::size_t end) {
    const double opacity = std::isfinite(push.opacity) ? std::clamp(push.opacity, 0.0, 1.0) : 1.0;
    if (opacity <= 0) return;
    if (opacity >= 1) return paint(begin, end);
    if (groups_ == GroupCompositing::foldSingleFills && end == begin + 1) {
      const auto* fill = std::get_if<FillCommand>(&commands_[begin]);
      if (fill && std::holds_alternative<Color>(fill->paint)) return paintFaded(*fill, opacity);
    }
    const std::optional<Rect> ink = inkBounds(commands_.subspan(begin, end - begin), scale_);
    const std::optional<Rect> visible = ink ? intersection(clip_, *ink) : std::nullopt;
    if (!visible) return;
    const Rect layer = pixelAligned(cr_, *visible);
    cairo_save(cr_);
    cairo_rectangle(cr_, layer.x(), layer.y(), layer.width(), layer.height());
    cairo_clip(cr_);
    cairo_push_group(cr_);
    paintWithin(*visible, begin, end);
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
  }

  // One plain fill at an opacity, painted through its outline at that opacity: no offscreen
  // group. The colour is rounded once rather than twice, so a pixel may differ by one step from
  // the group's.
  void paintFaded(const FillCommand& fill, double opacity) {
    if (!clip_.intersects(fill.rect)) return;
    const Color& c = std::get<Color>(fill.paint);
    cairo_save(cr_);
    appendShapePath(cr_, fill.rect, fill.shape);
    cairo_clip(cr_);
    cairo_set_source_rgba(cr_, c.red, c.green, c.blue, c.alpha);
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
  }

  // Drawing the shadow first and then the content straight onto the target is the same as
  // compositing a group of the content over its shadow, without the cost of the group.
  void paintNested(const PushShadowCommand& push, std::size_t begin, std::size_t end) {
    const bool casts = push.color.alpha > 0 && push.bounds.width() > 0 &&
                       push.bounds.height() > 0 && clip_.intersects(*inkBounds(push, scale_));
    if (casts) paintShadow(push, begin, end);
    paint(begin, end);
  }

  void paintShadow(const PushShadowCommand& push, std::size_t begin, std::size_t end) {
    const Rect& bounds = push.bounds;
    const std::span<const DisplayCommand> content = commands_.subspan(begin, end - begin);
    const ShadowMaskKey key{quantised(bounds.width()), quantised(bounds.height()),
                            quantised(push.radius), quantised(scale_),
                            shadowContentHash(content, bounds.origin)};
    SurfaceCache<ShadowMaskKey>& cache = shadowMaskCache();
    SurfaceHandle mask = cache.find(key);
    if (!mask) {
      const double margin = shadowMargin(push.radius, scale_);
      mask = makeShadowMask(bounds.size, push.radius, scale_, [&](cairo_t* maskCr) {
        cairo_translate(maskCr, -bounds.x(), -bounds.y());
        CommandPainter(maskCr, commands_, closers_, scale_, bounds.insetBy(-margin, -margin))
            .paint(begin, end);
      });
      cache.insert(key, mask.get());
    }
    // The first command is painted straight after the shadow, so whatever it covers opaquely
    // needs no shadow beneath.
    const std::optional<Rect> covered =
        begin < end ? opaqueInterior(commands_[begin]) : std::nullopt;
    paintShadowMask(cr_, mask.get(), push.radius, scale_, bounds.origin + push.offset, push.color,
                    covered);
  }

  // The visible area is carried into the scaled space, so culling inside keeps working.
  void paintNested(const PushScaleCommand& push, std::size_t begin, std::size_t end) {
    const double s = push.scale;
    if (!std::isfinite(s) || !(s > 0)) return;
    if (s == 1) return paint(begin, end);
    const Point& a = push.anchor;
    cairo_save(cr_);
    cairo_translate(cr_, a.x, a.y);
    cairo_scale(cr_, s, s);
    cairo_translate(cr_, -a.x, -a.y);
    const Rect inner{{a.x + (clip_.x() - a.x) / s, a.y + (clip_.y() - a.y) / s},
                     {clip_.width() / s, clip_.height() / s}};
    paintWithin(inner, begin, end);
    cairo_restore(cr_);
  }

  template <typename NotPush>
  void paintNested(const NotPush&, std::size_t, std::size_t) {}

  std::optional<std::size_t> substituteAt(std::size_t index) const {
    for (std::size_t k = 0; k < substitutes_.size(); ++k) {
      if (substitutes_[k].begin == index && substitutes_[k].end > index) return k;
    }
    return std::nullopt;
  }

  void paintWithin(const Rect& clip, std::size_t begin, std::size_t end) {
    const Rect outer = clip_;
    clip_ = clip;
    paint(begin, end);
    clip_ = outer;
  }

  cairo_t* cr_;
  std::span<const DisplayCommand> commands_;
  std::span<const std::size_t> closers_;
  double scale_;
  Rect clip_;
  std::span<const MovingLayer> substitutes_;
  const std::function<void(std::size_t)>* drawSubstitute_ = nullptr;
  GroupCompositing groups_ = GroupCompositing::exact;
};

Rect clipExtents(cairo_t* cr) {
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  return {{x0, y0}, {x1 - x0, y1 - y0}};
}

bool contains(const Rect& outer, const Rect& inner) {
  return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() &&
         outer.maxX() >= inner.maxX() && outer.maxY() >= inner.maxY();
}

// Whether the first thing the list draws is an opaque fill over all of `area`, inside nothing
// but rectangular clips that hold `area` too: the background beneath would never show.
bool firstFillCovers(const std::vector<DisplayCommand>& commands, const Rect& area) {
  for (const DisplayCommand& command : commands) {
    if (const auto* clip = std::get_if<PushClipCommand>(&command)) {
      if (clip->shape.kind != ShapeOutline::Kind::rectangle || !contains(clip->rect, area)) {
        return false;
      }
      continue;
    }
    const std::optional<Rect> interior = opaqueInterior(command);
    return interior && contains(*interior, area);
  }
  return false;
}

}  // namespace

void renderDisplayList(cairo_t* cr, const DisplayList& list, double scale) {
  if (!(scale > 0) || !std::isfinite(scale)) return;
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  const Rect clip = clipExtents(cr);
  // Screens start with a fill of their own over the whole window: painting the background under
  // it too would write every pixel twice.
  if (list.background.alpha > 0 && !firstFillCovers(list.commands, clip)) {
    const Color& c = list.background;
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_paint(cr);
  }
  const std::vector<std::size_t> closers = matchPushesToPops(list.commands);
  CommandPainter(cr, list.commands, closers, scale, clip).paint(0, list.commands.size());
  cairo_restore(cr);
}

void paintCommandRange(cairo_t* cr, const DisplayList& list, std::size_t begin, std::size_t end,
                       double scale, GroupCompositing groups,
                       std::span<const MovingLayer> substitutes,
                       const std::function<void(std::size_t)>& drawSubstitute) {
  if (!(scale > 0) || !std::isfinite(scale)) return;
  end = std::min(end, list.commands.size());
  if (begin >= end) return;
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  const std::vector<std::size_t> closers = matchPushesToPops(list.commands);
  CommandPainter painter(cr, list.commands, closers, scale, clipExtents(cr));
  painter.compositeGroups(groups);
  if (drawSubstitute) painter.substitute(substitutes, drawSubstitute);
  painter.paint(begin, end);
  cairo_restore(cr);
}

}  // namespace ui
