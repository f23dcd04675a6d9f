#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// The heading that opens a form card: an `accent` icon in a 38-point column beside a title over a
// subtitle. The texts wrap freely; the icon stays at the top of the row. No background or padding
// of its own: it sits inside the card that holds it.
struct FormHeader {
  std::string title;
  std::string subtitle;
  std::string icon;  // a system icon name

  ui::View body() const;
};

}  // namespace orvix
