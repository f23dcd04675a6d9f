#pragma once

#include <functional>
#include <string>

#include "design/action_tone.h"
#include "ui/ui.h"

namespace orvix {

// One of Home's shortcut tiles: an icon badge over a title and a one-line subtitle, tinted by its
// action tone. Every tile is exactly 102 points high and as wide as its grid column, whatever its
// texts; a subtitle too long for one line ends in "…". The whole tile is the tap target.
struct ActionTile {
  std::string title;
  std::string subtitle;
  std::string icon;  // a system icon name
  ActionTone tone;
  std::function<void()> action;

  ui::View body() const;
};

}  // namespace orvix
