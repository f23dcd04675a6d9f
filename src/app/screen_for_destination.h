#pragma once

#include <optional>
#include <string>

#include "app/app_services.h"
#include "app/destination.h"
#include "design/palette.h"
#include "legal/app_notice.h"
#include "ui/ui.h"

namespace orvix {

// What the root hands the selected screen: plain values, the services that reach the API, and
// bindings to exactly the root fields that a screen may change.
struct ScreenContext {
  Destination destination;
  AppServices services;
  Palette p;
  bool darkMode;
  std::string walletAddress;
  ui::Binding<Destination> selected;
  ui::Binding<std::string> marketIntent;
  ui::Binding<bool> walletSheet;
  ui::Binding<std::optional<AppNotice>> notice;
};

// The screen of a destination, built with the arguments that screen takes.
ui::View screenForDestination(const ScreenContext& context);

}  // namespace orvix
