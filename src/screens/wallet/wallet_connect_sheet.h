#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// Where wallet connection will live. For now it says native signing is pending and closes; it
// never reads or writes the connected address it is handed.
struct WalletConnectSheet {
  ui::Binding<std::string> connectedWallet;

  ui::View body() const;
};

}  // namespace orvix
