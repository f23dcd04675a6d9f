#pragma once

#include <string>

#include "services/destination.h"
#include "ui/ui.h"

namespace orvix {

// The start page: the portfolio summary and six action tiles in two columns that lead to the
// other screens. Every tile reports its event before it switches the screen; Supply and Borrow
// first set the lending intent that Markets opens on. No tile raises a notice or asks for a
// wallet, and none waits for a connected one: without a wallet the event is simply not sent.
struct HomeScreen {
  ui::Binding<Destination> selected;
  ui::Binding<std::string> marketIntent;
  bool darkMode;  // chooses the dark or light variant of each tile's tone
  std::string walletAddress;

  ui::View body() const;
};

}  // namespace orvix
