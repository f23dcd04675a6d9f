#pragma once

#include "ui/ui.h"

namespace orvix {

// The frame of a top-level screen: the content in a leading-aligned column (spacing 8, which
// only separates the elements of a group; every screen passes its own single stack), 16 points
// from either side, nothing above and 24 points below, inside a vertical scroll view. Content
// shorter than the window stays at the top. No background and no title: the root draws those.
struct Screen {
  ui::View body(ui::View content) const;
};

// Applies `Screen` to `content`. Each top-level screen calls it once around its whole content;
// it is a free function because a C++ view cannot grow an extension method.
ui::View screen(ui::View content);

}  // namespace orvix
