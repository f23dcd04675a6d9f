#pragma once

#include <string>

#include "design/palette.h"
#include "ui/ui.h"

namespace orvix {

// Where wallet connection will live. For now it says native signing is pending and closes; it
// never reads or writes the connected address it is handed.
struct WalletConnectSheet {
  Palette p;
  ui::Binding<std::string> connectedWallet;

  ui::View body() const;
};

}  // namespace orvix
