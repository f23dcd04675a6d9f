#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// A row of the legal sheet that opens one of the pack's web pages with the system's opener.
struct LegalLink {
  std::string title;
  std::string url;

  ui::View body() const;
};

}  // namespace orvix
