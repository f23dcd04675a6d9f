#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// The 54-point square badge that stands for a market's token: the first user-perceived character
// of `symbol` (an emoji with its modifiers stays whole) centred on a `badge` rounded square. An
// empty symbol leaves the square empty.
struct TokenLogo {
  std::string symbol;

  ui::View body() const;
};

}  // namespace orvix
