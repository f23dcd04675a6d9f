#pragma once

#include <functional>
#include <string>

#include "ui/ui.h"

namespace orvix {

// The main action of a card or form: a full-width, 48-point `accent` bar with a white icon and
// title. The whole bar is the tap target; a tap runs `action` once. The bar never grows: a title
// too long for it wraps onto a second line and is then cut with "…".
struct PrimaryButton {
  std::string title;
  std::string icon;  // a system icon name; an unknown name draws nothing in its place
  std::function<void()> action;

  ui::View body() const;
};

}  // namespace orvix
