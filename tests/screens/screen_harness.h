#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/app_services.h"
#include "support/loopback_server.h"
#include "support/temporary_folder.h"
#include "ui/testing/test_driver.h"

namespace orvix::testing {

// The whole app as a person launches it, past the legal gate, on a chosen first destination,
// with its services aimed at a real HTTP server on loopback that records every request.
//
//   ScreenHarness app("Staking", "0xA11CE");
//   app.driver.tap("Stake");
//   auto events = app.postedEvents();   // the JSON bodies that reached /api/mobile/track
struct ScreenHarnessOptions {
  std::string destination = "Home";  // the -orvixDestination launch argument
  std::string wallet;                // the connected wallet; empty means none
  bool darkMode = true;              // false taps the appearance toggle once after launch
  ui::Size size{390, 844};
  // Sets up the server's answers before the app's first frame, for screens that request as soon
  // as they are shown (the answers given later could arrive too late for that first request).
  std::function<void(testsupport::LoopbackServer&)> serve;
};

class ScreenHarness {
 public:
  explicit ScreenHarness(ScreenHarnessOptions options);
  ScreenHarness(std::string destination, std::string wallet)
      : ScreenHarness(ScreenHarnessOptions{.destination = std::move(destination),
                                           .wallet = std::move(wallet)}) {}

  testsupport::LoopbackServer server;  // answers every track post with 204 until told otherwise
  TemporaryFolder preferences;
  AppServices services;
  std::unique_ptr<ui::TestDriver> owned;
  ui::TestDriver& driver;

  // Waits for every event reported so far, then returns the bodies of all track posts in the
  // order they arrived.
  std::vector<nlohmann::json> postedEvents(
      std::chrono::milliseconds limit = std::chrono::seconds(10));
};

// Compares `text` with tests/screens/golden/<name>.txt. With ORVIX_UPDATE_GOLDENS=1 in the
// environment the file is written instead (and the check passes), which is how goldens are
// refreshed after a deliberate change:
//   ORVIX_UPDATE_GOLDENS=1 ctest --test-dir build/debug -R Golden
// then review `git diff tests/screens/golden`.
void expectMatchesGolden(std::string_view name, const std::string& text);

}  // namespace orvix::testing
