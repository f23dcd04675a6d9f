#pragma once

#include <memory>
#include <optional>
#include <string>

#include "legal/app_notice.h"
#include "platform/preferences.h"
#include "services/app_services.h"
#include "services/destination.h"
#include "ui/ui.h"

namespace orvix {

// The root view: owns every piece of state that outlives one screen, lays out the header, the
// selected screen and the bottom bar, and presents the wallet sheet, the legal sheet and the
// notice alert. Main thread only.
struct ContentView {
  // The app's standard preferences store and the process-wide services.
  ContentView();
  // The same root reading and writing preferences in `preferences` and reaching the service
  // through `services` (tests and the preview tool), optionally starting with a connected wallet
  // (a testing aid: the app itself never sets one).
  explicit ContentView(std::shared_ptr<platform::Preferences> preferences,
                       AppServices services = AppServices::shared(),
                       std::string initialWallet = "");

  std::shared_ptr<platform::Preferences> preferences;
  AppServices services;

  ui::State<Destination> selected;
  ui::State<bool> darkMode{true};
  ui::State<bool> walletSheet{false};
  ui::State<std::string> connectedWallet;
  ui::State<std::string> marketIntent{"Supply"};
  ui::State<std::optional<AppNotice>> notice;
  ui::State<bool> legalSheet{false};
  ui::State<bool> legalAccepted;

  ui::View body() const;

 private:
  // The screen of `selected`, built with the arguments that screen takes: plain values and
  // bindings to exactly the root fields it may change (screen_for_destination.cpp).
  ui::View selectedScreen() const;
  void accept() const;
};

// Whether the pack stored in `preferences` is the current one.
bool legalPackAccepted(const platform::Preferences& preferences);

}  // namespace orvix
