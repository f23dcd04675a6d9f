#pragma once

#include "ui/ui.h"

namespace orvix {

// The application icon: the brand mark centred on a clear square of `side` points, its ink
// (the bars and the lowered one's spill) filling most of the height. Launchers, the window and
// the installed icon files all draw it from this view.
struct AppIcon {
  static constexpr double side = 56;
  ui::View body() const;
};

}  // namespace orvix
