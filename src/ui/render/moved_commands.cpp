/*
 * Decides whether one command sequence is another moved by a fixed offset. The two sequences are
 * compared position by position. Each pair must hold the same variant alternative. Placed commands
 * must match with their rect, origin, anchor or bounds shifted by `by`, within a tolerance. Every
 * other field must be exactly equal.
 */
#include "ui/render/moved_commands.h"

#include <cmath>

namespace ui {
namespace {

// In points. 1e-6 absorbs rounding from different sums, not real movement.
constexpr double tolerance = 1e-6;

bool near(double a, double b) {
  return std::abs(a - b) <= tolerance;
}

bool near(Size a, Size b) {
  return near(a.width, b.width) && near(a.height, b.height);
}

struct SameMoved {
  Point by;

  // Example: a.x = 10 and by.x = 5 match b.x = 15.0000004.
  bool moved(Point a, Point b) const { return near(a.x + by.x, b.x) && near(a.y + by.y, b.y); }
  bool moved(const Rect& a, const Rect& b) const {
    // The origin is shifted and the size is not, so a resized rectangle never matches.
    return moved(a.origin, b.origin) && near(a.size, b.size);
  }

  bool operator()(const FillCommand& a, const FillCommand& b) const {
    return moved(a.rect, b.rect) && a.shape == b.shape && a.paint == b.paint;
  }
  bool operator()(const StrokeCommand& a, const StrokeCommand& b) const {
    return moved(a.rect, b.rect) && a.shape == b.shape && a.paint == b.paint &&
           a.lineWidth == b.lineWidth;
  }
  bool operator()(const TextCommand& a, const TextCommand& b) const {
    return moved(a.origin, b.origin) && a.layout == b.layout && a.color == b.color;
  }
  bool operator()(const IconCommand& a, const IconCommand& b) const {
    return moved(a.rect, b.rect) && a.name == b.name && a.color == b.color;
  }
  bool operator()(const PushClipCommand& a, const PushClipCommand& b) const {
    return moved(a.rect, b.rect) && a.shape == b.shape;
  }
  bool operator()(const PushScaleCommand& a, const PushScaleCommand& b) const {
    return moved(a.anchor, b.anchor) && a.scale == b.scale;
  }
  // Only the bounds move; the offset is relative to them and must be equal.
  bool operator()(const PushShadowCommand& a, const PushShadowCommand& b) const {
    return moved(a.bounds, b.bounds) && a.color == b.color && a.radius == b.radius &&
           a.offset == b.offset;
  }
  // Opacity and every pop carry no position.
  template <typename Unplaced>
  bool operator()(const Unplaced& a, const Unplaced& b) const {
    // Used for commands with no position, which must be exactly equal.
    return a == b;
  }
};

}  // namespace

bool drawsSameMoved(std::span<const DisplayCommand> before, std::span<const DisplayCommand> now,
                    Point by) {
  // Sequences of different lengths never match; two empty ones always do.
  if (before.size() != now.size()) return false;
  const SameMoved same{by};
  for (std::size_t i = 0; i < before.size(); ++i) {
    // The same alternative is required first, so the std::get below cannot throw.
    if (before[i].index() != now[i].index()) return false;
    const bool equal = std::visit(
        [&](const auto& a) { return same(a, std::get<std::decay_t<decltype(a)>>(now[i])); },
        before[i]);
    if (!equal) return false;
  }
  return true;
}

}  // namespace ui
