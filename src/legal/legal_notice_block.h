#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// One short notice of the legal sheet: a heading over copy that wraps as far as it needs.
struct LegalNoticeBlock {
  std::string title;
  std::string copy;

  ui::View body() const;
};

}  // namespace orvix
