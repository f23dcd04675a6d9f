#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/ui.h"

namespace orvix {

// Every other full-width action: a 48-point `surface` bar outlined in `line`, with an `accent`
// title after an optional icon. Without an icon the title alone is centred (no empty slot). The
// whole bar is the tap target; a tap runs `action` once.
struct SecondaryButton {
  std::string title;
  std::optional<std::string> icon;  // callers pass std::nullopt explicitly for a text-only bar
  std::function<void()> action;

  ui::View body() const;
};

}  // namespace orvix
