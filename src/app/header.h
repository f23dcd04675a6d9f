#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// The bar above every screen: the brand mark, then the legal, appearance and wallet buttons.
// Owns no state; changes the root's fields through its bindings.
struct Header {
  ui::Binding<bool> darkMode;
  ui::Binding<bool> walletSheet;
  ui::Binding<bool> legalSheet;
  std::string connectedWallet;

  ui::View body() const;
};

}  // namespace orvix
