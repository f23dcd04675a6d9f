#pragma once

#include "services/destination.h"
#include "ui/ui.h"

namespace orvix {

// The tab bar: one tab per destination that belongs in it, in declaration order. Staking and
// Rewards have no tab, so none is highlighted while they show.
struct BottomNav {
  ui::Binding<Destination> selected;

  ui::View body() const;
};

// The bar's two fixed colours, the same in both appearances. Its labels and icons are fixed too:
// the dark palette's `text` on the capsule and `muted` on the bar.
inline constexpr ui::Color bottomNavBackground = ui::Color::rgb(0.05, 0.16, 0.14);
inline constexpr ui::Color bottomNavSelectedTab = ui::Color::rgb(0.35, 0.30, 0.43);

}  // namespace orvix
