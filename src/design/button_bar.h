#pragma once

#include "ui/ui.h"

namespace orvix {

// The shape both button looks share: the content centred in a bar as wide as offered and exactly
// `buttonBarHeight` high. Two lines of button type are all that fit in that height, so the
// content is limited to two lines and a longer title ends in "…" instead of spilling out.
inline constexpr double buttonBarHeight = 48;
inline constexpr double buttonBarCornerRadius = 18;

ui::View buttonBar(ui::View content);

}  // namespace orvix
