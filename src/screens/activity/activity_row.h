#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// One line of the Activity screen, a status or an item: an `accent` icon beside a title over a
// detail, on a card.
struct ActivityRow {
  std::string title;
  std::string detail;
  std::string icon;  // a system icon name

  ui::View body() const;
};

}  // namespace orvix
