#pragma once

#include <string_view>

#include "ui/core/color.h"

namespace orvix {

// The six colours that tint one kind of action tile on the Home screen.
struct ActionTone {
  ui::Color bg;      // tile background
  ui::Color line;    // tile border
  ui::Color iconBg;  // fill behind the tile's icon
  ui::Color icon;    // icon colour
  ui::Color text;    // title colour
  ui::Color muted;   // subtitle colour

  constexpr bool operator==(const ActionTone&) const = default;
};

// The tone of a tone kind in the given appearance. The kind is compared exactly and
// case-sensitively with "supply" (green), "borrow" (rose), "money" (amber), "stake" (blue) and
// "rewards" (violet); any other string, "card" and "Supply" included, gets the default (indigo).
// Dark and light tones share no colour except the dark tones' white text.
ActionTone actionTone(std::string_view kind, bool dark);

}  // namespace orvix
