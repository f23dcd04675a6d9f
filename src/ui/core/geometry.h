#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ui {

inline constexpr double infinity = std::numeric_limits<double>::infinity();

struct Point {
  double x = 0;
  double y = 0;
  constexpr bool operator==(const Point&) const = default;
  constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
  double width = 0;
  double height = 0;
  constexpr bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  constexpr double x() const { return origin.x; }
  constexpr double y() const { return origin.y; }
  constexpr double width() const { return size.width; }
  constexpr double height() const { return size.height; }
  constexpr double minX() const { return origin.x; }
  constexpr double minY() const { return origin.y; }
  constexpr double maxX() const { return origin.x + size.width; }
  constexpr double maxY() const { return origin.y + size.height; }
  constexpr double midX() const { return origin.x + size.width / 2; }
  constexpr double midY() const { return origin.y + size.height / 2; }
  constexpr bool contains(Point p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  constexpr bool intersects(const Rect& o) const {
    return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
  }
  constexpr Rect offsetBy(double dx, double dy) const {
    return {{origin.x + dx, origin.y + dy}, size};
  }
  constexpr Rect insetBy(double dx, double dy) const {
    return {{origin.x + dx, origin.y + dy}, {size.width - 2 * dx, size.height - 2 * dy}};
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
  double top = 0;
  double leading = 0;
  double bottom = 0;
  double trailing = 0;

  static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
  constexpr double horizontal() const { return leading + trailing; }
  constexpr double vertical() const { return top + bottom; }
  constexpr bool operator==(const EdgeInsets&) const = default;
};

// Edges named at call sites of `.padding(edges, length)`.
enum class Edge : unsigned {
  top = 1,
  leading = 2,
  bottom = 4,
  trailing = 8,
  horizontal = 2 | 8,
  vertical = 1 | 4,
  all = 15,
};
constexpr bool hasEdge(Edge set, Edge edge) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(edge)) != 0;
}

enum class Axis { horizontal, vertical };

// What a parent offers a child along each axis: a number (zero and infinity included) or nothing,
// which asks the child for its ideal size.
struct Proposal {
  std::optional<double> width;
  std::optional<double> height;

  static constexpr Proposal unspecified() { return {}; }
  static constexpr Proposal zero() { return {0.0, 0.0}; }
  static constexpr Proposal infinite() { return {infinity, infinity}; }
  static constexpr Proposal exact(Size s) { return {s.width, s.height}; }

  constexpr std::optional<double> along(Axis axis) const {
    return axis == Axis::horizontal ? width : height;
  }
  // The size a view that fills what it is offered takes, with `fallback` for an unspecified axis.
  constexpr Size replacingUnspecified(Size fallback) const {
    return {width.value_or(fallback.width), height.value_or(fallback.height)};
  }
  constexpr bool operator==(const Proposal&) const = default;
};

// Builds a proposal or size from main-axis / cross-axis values, so stacks are written once.
constexpr Proposal proposalAlong(Axis axis, std::optional<double> main,
                                 std::optional<double> cross) {
  return axis == Axis::horizontal ? Proposal{main, cross} : Proposal{cross, main};
}
constexpr Size sizeAlong(Axis axis, double main, double cross) {
  return axis == Axis::horizontal ? Size{main, cross} : Size{cross, main};
}
constexpr double mainOf(Axis axis, Size s) {
  return axis == Axis::horizontal ? s.width : s.height;
}
constexpr double crossOf(Axis axis, Size s) {
  return axis == Axis::horizontal ? s.height : s.width;
}

// A point in a unit square, for gradient ends and alignment.
struct UnitPoint {
  double x = 0;
  double y = 0;
  static constexpr UnitPoint topLeading() { return {0, 0}; }
  static constexpr UnitPoint top() { return {0.5, 0}; }
  static constexpr UnitPoint topTrailing() { return {1, 0}; }
  static constexpr UnitPoint leading() { return {0, 0.5}; }
  static constexpr UnitPoint center() { return {0.5, 0.5}; }
  static constexpr UnitPoint trailing() { return {1, 0.5}; }
  static constexpr UnitPoint bottomLeading() { return {0, 1}; }
  static constexpr UnitPoint bottom() { return {0.5, 1}; }
  static constexpr UnitPoint bottomTrailing() { return {1, 1}; }
  constexpr bool operator==(const UnitPoint&) const = default;
};

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom };

// Where along the free space an alignment places a child: 0 at the start, 1 at the end.
constexpr double fraction(HorizontalAlignment a) {
  return a == HorizontalAlignment::leading ? 0 : a == HorizontalAlignment::center ? 0.5 : 1;
}
constexpr double fraction(VerticalAlignment a) {
  return a == VerticalAlignment::top ? 0 : a == VerticalAlignment::center ? 0.5 : 1;
}

struct Alignment {
  HorizontalAlignment horizontal = HorizontalAlignment::center;
  VerticalAlignment vertical = VerticalAlignment::center;

  static constexpr Alignment center() { return {}; }
  static constexpr Alignment leading() { return {HorizontalAlignment::leading}; }
  static constexpr Alignment trailing() { return {HorizontalAlignment::trailing}; }
  static constexpr Alignment top() { return {HorizontalAlignment::center, VerticalAlignment::top}; }
  static constexpr Alignment bottom() {
    return {HorizontalAlignment::center, VerticalAlignment::bottom};
  }
  static constexpr Alignment topLeading() {
    return {HorizontalAlignment::leading, VerticalAlignment::top};
  }
  constexpr bool operator==(const Alignment&) const = default;
};

// Where a child of size `child` sits inside `available` under `alignment`.
constexpr Point aligned(Alignment alignment, Size available, Size child) {
  double x = 0;
  double y = 0;
  switch (alignment.horizontal) {
    case HorizontalAlignment::leading:
      x = 0;
      break;
    case HorizontalAlignment::center:
      x = (available.width - child.width) / 2;
      break;
    case HorizontalAlignment::trailing:
      x = available.width - child.width;
      break;
  }
  switch (alignment.vertical) {
    case VerticalAlignment::top:
      y = 0;
      break;
    case VerticalAlignment::center:
      y = (available.height - child.height) / 2;
      break;
    case VerticalAlignment::bottom:
      y = available.height - child.height;
      break;
  }
  return {x, y};
}

}  // namespace ui
