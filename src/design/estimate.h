#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// A label-value line on a `badge` tile: the label at the left, the value at the right, the line as
// wide as its parent. Shows both strings exactly as given; an empty value leaves the label and
// the tile in place.
struct Estimate {
  std::string label;
  std::string value;

  ui::View body() const;
};

}  // namespace orvix
