#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "screen_harness.h"
#include "ui/testing/test_driver.h"

namespace orvix::testing {

// One event as a screen reports it. Absent fields must be absent keys in the posted JSON.
struct ExpectedEvent {
  std::string type;
  std::optional<std::string> asset;
  std::optional<std::string> amount;
  std::optional<std::string> status;
};

void PrintTo(const ExpectedEvent& event, std::ostream* os);

// The whole body that reporting `event` for `wallet` posts through the harness's client: the
// event's own keys plus the wallet, the source and the environment, and nothing else.
nlohmann::json trackBody(const std::string& wallet, const ExpectedEvent& event);
std::vector<nlohmann::json> trackBodies(const std::string& wallet,
                                        const std::vector<ExpectedEvent>& events);

// What lies over the screen after an action, read from the window's layers.
struct Presented {
  bool walletSheet = false;               // the wallet connect sheet is up
  std::optional<ui::AlertContent> alert;  // the notice alert, when one is up
  std::optional<std::string> shareURL;    // the share panel's address, when it is up
  std::vector<ui::Layer::Kind> layers;    // every layer, back to front
};
Presented presented(ui::TestDriver& driver);

// Expects the alert to be the confirmation notice of action kind `kind`.
void expectLegalNotice(const std::optional<ui::AlertContent>& alert, std::string_view kind);

// Expects the wallet sheet over the screen with the notice of action kind `kind` above it, and
// returns what is presented for further checks.
Presented expectNoticeOverWalletSheet(ui::TestDriver& driver, std::string_view kind);

// Runs steps as a person would, waiting after each for the events it reported, so that events
// of separate steps reach the server in the order of the steps:
//   "tap:TEXT" or "tap:TEXT#N" (the N-th match), "type:PLACEHOLDER=TEXT", "dismissAll" (every
//   alert, share panel and sheet, topmost first).
// Fails the test and stops at the first step that cannot be done.
void runSteps(ScreenHarness& app, const std::vector<std::string>& steps);

// Waits for every event reported so far; true when all were sent or dropped in time.
bool eventsSettled(ScreenHarness& app);

}  // namespace orvix::testing
