#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "design/design_test_support.h"
#include "design/palette.h"
#include "screen_effects.h"
#include "screen_harness.h"
#include "ui/runtime/tree_json.h"

namespace orvix::testing {
namespace {

constexpr const char* stakingWallet = "0xCAFE";

const ExpectedEvent stakingOpenedOnScreen{"staking_opened", {}, {}, "screen"};

std::optional<ui::TreeNode> amountField(ui::TestDriver& driver) {
  const std::vector<ui::TreeNode> nodes = driver.tree().front().nodes;
  for (const ui::TreeNode& node : nodes) {
    if (node.kind == "field" && node.placeholder == "ORVIX amount") return node;
  }
  return std::nullopt;
}

// The preset chips drawn in `accent`, by their text.
std::vector<std::string> highlightedPresets(ui::TestDriver& driver) {
  const std::vector<ui::TreeNode> nodes = driver.tree().front().nodes;
  std::vector<std::string> chosen;
  for (const char* preset : {"1000", "5000", "25000"}) {
    const auto text = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
      return node.kind == "text" && node.text == preset;
    });
    if (text == nodes.end()) continue;
    const bool onAccent = std::any_of(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
      return node.kind == "shape" && node.frame.height() == 46 &&
             node.frame.contains(text->frame.origin) && fillColor(node) == palette(true).accent;
    });
    if (onAccent) chosen.push_back(preset);
  }
  return chosen;
}

struct StakingCase {
  std::string name;
  std::vector<std::string> before;
  std::string button;
  ExpectedEvent event;
  std::string noticeKind;
};

void PrintTo(const StakingCase& c, std::ostream* os) {
  *os << c.name;
}

class StakingIntent : public ::testing::TestWithParam<std::tuple<StakingCase, bool>> {};

TEST_P(StakingIntent, ReportsTheAmountAsTypedThenRaisesTheNoticeOverTheWalletSheet) {
  const auto& [c, connected] = GetParam();
  ScreenHarness app("Staking", connected ? stakingWallet : "");
  runSteps(app, c.before);
  runSteps(app, {"tap:" + c.button});

  if (connected) {
    EXPECT_EQ(app.postedEvents(), trackBodies(stakingWallet, {stakingOpenedOnScreen, c.event}));
  } else {
    ASSERT_TRUE(eventsSettled(app));
    EXPECT_EQ(app.server.requestCount(), 0u) << "nothing leaves the device without a wallet";
  }
  expectNoticeOverWalletSheet(app.driver, c.noticeKind);

  ASSERT_TRUE(app.driver.dismiss());
  EXPECT_TRUE(presented(app.driver).walletSheet) << "the sheet stays open under the alert";
  EXPECT_FALSE(presented(app.driver).alert);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, StakingIntent,
    ::testing::Combine(::testing::Values(StakingCase{"StakeTheStartingAmount",
                                                     {},
                                                     "Stake ORVIX#2",
                                                     {"stake_started", "OVRX", "1000", {}},
                                                     "stake"},
                                         StakingCase{"UnstakeAPreset",
                                                     {"tap:25000"},
                                                     "Unstake",
                                                     {"unstake_started", "OVRX", "25000", {}},
                                                     "unstake"},
                                         StakingCase{"ApproveAClearedField",
                                                     {"type:ORVIX amount="},
                                                     "Approve",
                                                     {"approval_started", "OVRX", "", "staking"},
                                                     "approve_stake"},
                                         StakingCase{
                                             "StakeWhatWasTypedUnchanged",
                                             {"type:ORVIX amount=1,250.50 ORVIX"},
                                             "Stake ORVIX#2",
                                             {"stake_started", "OVRX", "1,250.50 ORVIX", {}},
                                             "stake"}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::get<0>(info.param).name +
             (std::get<1>(info.param) ? "_withWallet" : "_withoutWallet");
    });

TEST(StakingScreen, ReportsOpeningOncePerAppearance) {
  ScreenHarness app("Staking", stakingWallet);
  EXPECT_EQ(app.postedEvents(), trackBodies(stakingWallet, {stakingOpenedOnScreen}));

  // A rebuild, an appearance change and presentations over the screen are not new appearances.
  runSteps(app, {"tap:5000", "type:ORVIX amount=42", "tap:sun.max.fill", "tap:Unstake",
                 "dismissAll", "tap:moon.fill"});
  EXPECT_EQ(
      app.postedEvents(),
      trackBodies(stakingWallet, {stakingOpenedOnScreen, {"unstake_started", "OVRX", "42", {}}}));

  // Coming back from Home through the tile is a new appearance: the tile's event and the
  // screen's own. Each travels on its own, so their order of arrival is not fixed.
  runSteps(app, {"tap:Home", "tap:Stake"});
  std::vector<nlohmann::json> posted = app.postedEvents();
  ASSERT_EQ(posted.size(), 4u);
  const std::vector<nlohmann::json> expected =
      trackBodies(stakingWallet, {{"staking_opened", {}, {}, "home"}, stakingOpenedOnScreen});
  EXPECT_TRUE(std::is_permutation(posted.begin() + 2, posted.end(), expected.begin()))
      << nlohmann::json(posted).dump(1);
}

TEST(StakingScreen, OpenedFromTheHomeTileReportsTheTileAndTheScreen) {
  ScreenHarness app("Home", stakingWallet);
  runSteps(app, {"tap:Stake"});
  const std::vector<nlohmann::json> posted = app.postedEvents();
  const std::vector<nlohmann::json> expected =
      trackBodies(stakingWallet, {{"staking_opened", {}, {}, "home"}, stakingOpenedOnScreen});
  EXPECT_EQ(posted.size(), 2u);
  EXPECT_TRUE(std::is_permutation(posted.begin(), posted.end(), expected.begin(), expected.end()))
      << nlohmann::json(posted).dump(1);
}

TEST(StakingScreen, PresetsAndTheFieldShareTheAmountWhichStartsAgainOnEveryVisit) {
  ScreenHarness app("Staking", stakingWallet);
  ASSERT_TRUE(amountField(app.driver));
  EXPECT_EQ(amountField(app.driver)->text, "1000");
  EXPECT_EQ(amountField(app.driver)->keyboard, "decimalPad");
  EXPECT_EQ(highlightedPresets(app.driver), std::vector<std::string>{"1000"});

  runSteps(app, {"tap:25000"});
  EXPECT_EQ(amountField(app.driver)->text, "25000");
  EXPECT_EQ(highlightedPresets(app.driver), std::vector<std::string>{"25000"});

  runSteps(app, {"type:ORVIX amount=5000"});
  EXPECT_EQ(highlightedPresets(app.driver), std::vector<std::string>{"5000"});
  runSteps(app, {"type:ORVIX amount=500"});
  EXPECT_TRUE(highlightedPresets(app.driver).empty());

  runSteps(app, {"tap:Home", "tap:Stake"});
  EXPECT_EQ(amountField(app.driver)->text, "1000") << "a new visit starts from 1000";
  EXPECT_EQ(highlightedPresets(app.driver), std::vector<std::string>{"1000"});
}

TEST(StakingScreen, FixedFiguresAndTheInlineNoticeOfStaking) {
  ScreenHarness app("Staking", stakingWallet);
  const std::vector<ui::TreeNode> nodes = app.driver.tree().front().nodes;
  for (const auto& [label, value] :
       {std::pair{"Tier", "Starter"}, std::pair{"Stake", "ORVIX"}, std::pair{"Boost", "Loyalty"}}) {
    const ui::TreeNode labelNode = textNode(nodes, label);
    EXPECT_EQ(textNode(nodes, value).frame.x(), labelNode.frame.x()) << label;
  }
  // Each estimate's value sits on its label's line, at the right.
  for (const auto& [label, value] :
       {std::pair{"You receive", "xORVIX status"}, std::pair{"Network", "BlockDAG Mainnet"}}) {
    const ui::TreeNode labelNode = textNode(nodes, label);
    const std::string expected = value;  // clang 14 cannot capture a structured binding
    const auto valueNode = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
      return node.text == expected && node.frame.midY() == labelNode.frame.midY() &&
             node.frame.x() > labelNode.frame.maxX();
    });
    EXPECT_NE(valueNode, nodes.end()) << label << " reads " << value;
  }
  EXPECT_EQ(textNode(nodes, "Connect wallet to view status.").color, palette(true).muted);
  EXPECT_TRUE(app.driver.find("Before confirmation"));
  EXPECT_TRUE(app.driver.find(
      "Rewards are not guaranteed. Review lock-up, token value, smart-contract and tax risk."));
}

}  // namespace
}  // namespace orvix::testing
