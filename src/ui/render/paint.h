#pragma once

#include <variant>
#include <vector>

#include "ui/core/color.h"
#include "ui/core/geometry.h"

namespace ui {

// A linear gradient through evenly spaced colours, from `start` to `end` in unit coordinates of
// the filled rectangle.
struct LinearGradient {
  std::vector<Color> colors;
  UnitPoint start = UnitPoint::top();
  UnitPoint end = UnitPoint::bottom();
  bool operator==(const LinearGradient&) const = default;
};

using Paint = std::variant<Color, LinearGradient>;

enum class CornerStyle { circular, continuous };

// The outline of a primitive shape inside its frame.
struct ShapeOutline {
  enum class Kind { rectangle, roundedRectangle, capsule };
  Kind kind = Kind::rectangle;
  double cornerRadius = 0;  // roundedRectangle only
  CornerStyle style = CornerStyle::continuous;
  bool operator==(const ShapeOutline&) const = default;
};

}  // namespace ui
