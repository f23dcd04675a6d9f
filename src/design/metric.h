#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// A label over a value on a `badge` tile. The tile takes all the width it is offered, so metrics
// side by side share their row equally; label and value each stay on one line and are cut with
// "…" when their share is too narrow.
struct Metric {
  std::string label;
  std::string value;

  ui::View body() const;
};

}  // namespace orvix
