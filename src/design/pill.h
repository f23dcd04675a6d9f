#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// A small status badge: `good` caption text on a `goodSoft` capsule, sized to its text (never
// stretched).
struct Pill {
  std::string text;

  ui::View body() const;
};

}  // namespace orvix
