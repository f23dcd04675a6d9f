#include "screen_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/content_view.h"
#include "legal/legal_pack.h"
#include "platform/preferences.h"
#include "platform/process.h"

namespace orvix::testing {
namespace {

std::unique_ptr<ui::TestDriver> launch(const ScreenHarnessOptions& options,
                                       const TemporaryFolder& folder, const AppServices& services) {
  platform::Preferences(folder.path()).set(legalAcceptedVersionKey, std::string(legalVersion));
  platform::setLaunchArguments({"orvix", "-orvixDestination", options.destination});
  auto driver = std::make_unique<ui::TestDriver>(
      ContentView(std::make_shared<platform::Preferences>(folder.path()), services, options.wallet),
      options.size);
  if (!options.darkMode) {
    EXPECT_TRUE(driver->tap("sun.max.fill")) << "the appearance toggle is not on screen";
  }
  return driver;
}

}  // namespace

ScreenHarness::ScreenHarness(ScreenHarnessOptions options)
    : services(AppServices::over(std::make_shared<const OrvixMobileAPI>(
          ApiConfiguration{server.baseURL(), "production", std::chrono::seconds(20)}))),
      owned((server.reply("POST", "/api/mobile/track", 204, ""),
             options.serve ? options.serve(server) : void(),
             launch(options, preferences, services))),
      driver(*owned) {
  // Events of the first appearance reach the server before anything a test does next, so tests
  // may expect them first: each event travels on its own and two in flight may arrive in either
  // order.
  EXPECT_TRUE(services.tracker->waitUntilSent(std::chrono::seconds(10))) << "opening events";
}

std::vector<nlohmann::json> ScreenHarness::postedEvents(std::chrono::milliseconds limit) {
  EXPECT_TRUE(services.tracker->waitUntilSent(limit)) << "events still in flight";
  std::vector<nlohmann::json> events;
  for (const testsupport::RecordedRequest& request : server.requests()) {
    if (request.method == "POST" && request.path == "/api/mobile/track") {
      events.push_back(nlohmann::json::parse(request.body));
    }
  }
  return events;
}

void expectMatchesGolden(std::string_view name, const std::string& text) {
  const std::filesystem::path file =
      std::filesystem::path(ORVIX_TEST_DATA) / "golden" / (std::string(name) + ".txt");
  const char* update = std::getenv("ORVIX_UPDATE_GOLDENS");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file << " is missing; write it with ORVIX_UPDATE_GOLDENS=1 and review it";
  std::stringstream stored;
  stored << in.rdbuf();
  EXPECT_EQ(stored.str(), text) << "the laid-out tree differs from " << file
                                << "; if the change is deliberate, refresh with "
                                   "ORVIX_UPDATE_GOLDENS=1 and review the diff";
}

}  // namespace orvix::testing
