// Every screen's laid-out tree in both appearances against a reviewed text golden, so a change in
// the toolkit or a screen that moves anything shows up as a diff. Refresh after a deliberate
// change with ORVIX_UPDATE_GOLDENS=1 (see screen_harness.h) and review `git diff`.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>

#include "screen_harness.h"
#include "ui/runtime/tree_json.h"

namespace orvix::testing {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(ORVIX_TEST_DATA) / "fixtures" / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct GoldenScreen {
  std::string golden;       // file name stem; "_dark" or "_light" is added
  std::string destination;  // the launch destination
  std::string tap;          // tapped after launch when not empty
};

const GoldenScreen goldenScreens[] = {
    {"home", "Home", ""},       {"markets", "Markets", ""},
    {"money", "Money", ""},     {"money_cash_out", "Money", "Cash out"},
    {"card", "Card", ""},       {"activity", "Activity", ""},
    {"staking", "Staking", ""}, {"rewards", "Rewards", ""},
};

void PrintTo(const GoldenScreen& screen, std::ostream* out) {
  *out << screen.golden;
}

class ScreenGolden : public ::testing::TestWithParam<std::tuple<GoldenScreen, bool>> {};

TEST_P(ScreenGolden, LaidOutTreeMatches) {
  const auto& [screen, dark] = GetParam();
  ScreenHarness app(ScreenHarnessOptions{.destination = screen.destination,
                                         .wallet = "0xA11CE",
                                         .darkMode = dark,
                                         .serve = [](testsupport::LoopbackServer& server) {
                                           server.reply("GET", "/api/mobile/activity", 200,
                                                        fixture("activity_events.json"));
                                         }});
  ASSERT_TRUE(app.driver.settle());
  if (!screen.tap.empty()) {
    ASSERT_TRUE(app.driver.tap(screen.tap)) << screen.tap;
  }
  expectMatchesGolden(screen.golden + (dark ? "_dark" : "_light"), ui::treeText(app.driver.tree()));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenGolden,
                         ::testing::Combine(::testing::ValuesIn(goldenScreens), ::testing::Bool()),
                         [](const auto& info) {
                           return std::get<0>(info.param).golden +
                                  (std::get<1>(info.param) ? "_dark" : "_light");
                         });

}  // namespace
}  // namespace orvix::testing
