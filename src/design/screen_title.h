#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// The heading at the top of a screen: a large black title over a bold `muted` subtitle. Both
// wrap; neither is ever cut.
struct ScreenTitle {
  std::string title;
  std::string subtitle;

  ui::View body() const;
};

}  // namespace orvix
