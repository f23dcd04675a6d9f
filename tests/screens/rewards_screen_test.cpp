#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "design/design_test_support.h"
#include "design/palette.h"
#include "legal/web_origin.h"
#include "screen_effects.h"
#include "screen_harness.h"
#include "ui/runtime/tree_json.h"

namespace orvix::testing {
namespace {

// Each event goes out as a request of its own, so two sent close together may reach the server in
// either order.
using ::testing::UnorderedElementsAreArray;

constexpr const char* rewardsWallet = "0xD00D";

const ExpectedEvent rewardsOpenedOnScreen{"rewards_opened", {}, {}, "screen"};

// The step titles and the share link's label share a name; the link's comes second.
constexpr const char* referLink = "tap:Refer#2";
constexpr const char* claimButton = "tap:Claim#2";

class RewardsRefer : public ::testing::TestWithParam<std::string> {};

TEST_P(RewardsRefer, OpensTheSharePanelOnTheRewardsPageAndRaisesTheReferralNoticeOnly) {
  const std::string address = GetParam();
  ScreenHarness app("Rewards", address);
  runSteps(app, {referLink});

  if (address.empty()) {
    ASSERT_TRUE(eventsSettled(app));
    EXPECT_EQ(app.server.requestCount(), 0u) << "nothing leaves the device without a wallet";
  } else {
    EXPECT_THAT(app.postedEvents(),
                UnorderedElementsAreArray(trackBodies(
                    address, {rewardsOpenedOnScreen, {"referral_started", "OVRX", {}, "share"}})));
  }
  const Presented shown = presented(app.driver);
  EXPECT_EQ(shown.layers,
            (std::vector<ui::Layer::Kind>{ui::Layer::Kind::content, ui::Layer::Kind::share,
                                          ui::Layer::Kind::alert}));
  EXPECT_EQ(shown.shareURL, std::string(webOrigin) + "/rewards")
      << "the same page for every wallet, with nothing of the wallet in it";
  EXPECT_FALSE(shown.walletSheet);
  expectLegalNotice(shown.alert, "referral");

  ASSERT_TRUE(app.driver.dismiss());
  EXPECT_EQ(presented(app.driver).layers,
            (std::vector<ui::Layer::Kind>{ui::Layer::Kind::content, ui::Layer::Kind::share}));
}

INSTANTIATE_TEST_SUITE_P(Wallets, RewardsRefer, ::testing::Values("0xA11CE", "0xB0B", ""),
                         [](const auto& info) {
                           return info.param.empty() ? std::string("withoutWallet")
                                                     : "wallet_" + info.param;
                         });

class RewardsClaim : public ::testing::TestWithParam<bool> {};

TEST_P(RewardsClaim, ReportsTheClaimThenRaisesItsNoticeOverTheWalletSheet) {
  const bool connected = GetParam();
  ScreenHarness app("Rewards", connected ? rewardsWallet : "");
  runSteps(app, {claimButton});

  if (connected) {
    EXPECT_THAT(
        app.postedEvents(),
        UnorderedElementsAreArray(trackBodies(
            rewardsWallet, {rewardsOpenedOnScreen, {"reward_claim_started", "OVRX", {}, {}}})));
  } else {
    ASSERT_TRUE(eventsSettled(app));
    EXPECT_EQ(app.server.requestCount(), 0u) << "nothing leaves the device without a wallet";
  }
  EXPECT_FALSE(expectNoticeOverWalletSheet(app.driver, "claim_reward").shareURL);

  ASSERT_TRUE(app.driver.dismiss());
  EXPECT_EQ(presented(app.driver).layers,
            (std::vector<ui::Layer::Kind>{ui::Layer::Kind::content, ui::Layer::Kind::sheet}));
}

INSTANTIATE_TEST_SUITE_P(Wallets, RewardsClaim, ::testing::Bool(), [](const auto& info) {
  return info.param ? "withWallet" : "withoutWallet";
});

TEST(RewardsScreen, ReportsOpeningOncePerAppearance) {
  ScreenHarness app("Rewards", rewardsWallet);
  EXPECT_EQ(app.postedEvents(), trackBodies(rewardsWallet, {rewardsOpenedOnScreen}));

  runSteps(app, {"tap:sun.max.fill", claimButton, "dismissAll", referLink, "dismissAll",
                 "tap:moon.fill"});
  EXPECT_THAT(app.postedEvents(), UnorderedElementsAreArray(trackBodies(
                                      rewardsWallet, {rewardsOpenedOnScreen,
                                                      {"reward_claim_started", "OVRX", {}, {}},
                                                      {"referral_started", "OVRX", {}, "share"}})));

  // From Home through the tile: the tile's event and the screen's own, in either order.
  runSteps(app, {"tap:Home", "tap:Rewards"});
  const std::vector<nlohmann::json> posted = app.postedEvents();
  ASSERT_EQ(posted.size(), 5u);
  const std::vector<nlohmann::json> expected =
      trackBodies(rewardsWallet, {{"rewards_opened", {}, {}, "home"}, rewardsOpenedOnScreen});
  EXPECT_TRUE(std::is_permutation(posted.begin() + 3, posted.end(), expected.begin()))
      << nlohmann::json(posted).dump(1);
}

TEST(RewardsScreen, ShowsTheFourStepsInOrderEachWithAGoodCheckMark) {
  ScreenHarness app("Rewards", rewardsWallet);
  const Palette p = palette(true);
  const std::vector<ui::TreeNode> nodes = app.driver.tree().front().nodes;

  std::vector<ui::TreeNode> checks;
  std::copy_if(nodes.begin(), nodes.end(), std::back_inserter(checks),
               [](const ui::TreeNode& node) { return node.icon == "checkmark.circle.fill"; });
  std::stable_sort(checks.begin(), checks.end(), ui::readsBefore);
  // A step's title is the headline text 12 points after its check mark, starting above the
  // mark's middle.
  std::vector<ui::TreeNode> titles;
  for (const ui::TreeNode& check : checks) {
    for (const ui::TreeNode& node : nodes) {
      if (node.kind == "text" && node.frame.x() == check.frame.maxX() + 12 &&
          node.frame.y() < check.frame.midY() && node.frame.maxY() > check.frame.y()) {
        titles.push_back(node);
        break;
      }
    }
  }

  const std::vector<std::pair<std::string, std::string>> steps{
      {"Connect", "Wallet activity becomes visible."},
      {"Use markets", "Supply, borrow, money, and stake."},
      {"Refer", "Invite wallets that complete activity."},
      {"Claim", "Rewards are signed by your wallet."},
  };
  ASSERT_EQ(checks.size(), steps.size());
  ASSERT_EQ(titles.size(), steps.size()) << "every check mark leads a title";
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].first);
    EXPECT_EQ(titles[i].text, steps[i].first);
    EXPECT_EQ(titles[i].color, p.text);
    EXPECT_EQ(titles[i].font,
              ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black));
    const ui::TreeNode copy = textNode(nodes, steps[i].second);
    EXPECT_EQ(copy.color, p.muted);
    EXPECT_EQ(copy.frame.x(), titles[i].frame.x());
    EXPECT_GT(copy.frame.y(), titles[i].frame.y());
    EXPECT_EQ(checks[i].color, p.good);
    EXPECT_NEAR(checks[i].frame.midY(), (titles[i].frame.y() + copy.frame.maxY()) / 2, 0.5)
        << "centred on its two lines";
  }
}

TEST(RewardsScreen, ReferIsAFullAccentBarBesideClaim) {
  ScreenHarness app("Rewards", rewardsWallet);
  const Palette p = palette(true);
  const std::vector<ui::TreeNode> nodes = app.driver.tree().front().nodes;
  const auto link = std::find_if(nodes.begin(), nodes.end(),
                                 [](const ui::TreeNode& node) { return node.kind == "shareLink"; });
  ASSERT_NE(link, nodes.end());
  EXPECT_EQ(link->frame.height(), 56);
  EXPECT_EQ(link->url, std::string(webOrigin) + "/rewards");
  const auto bar = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
    return node.kind == "shape" && node.frame == link->frame;
  });
  ASSERT_NE(bar, nodes.end());
  EXPECT_EQ(fillColor(*bar), p.accent);
  EXPECT_EQ(bar->shape, continuousCorners(18));
  const auto label = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
    return node.text == "Refer" && link->frame.contains(node.frame.origin);
  });
  ASSERT_NE(label, nodes.end());
  EXPECT_EQ(label->color, ui::Color::white());
  const auto claim = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
    return node.kind == "button" && node.frame.x() > link->frame.maxX() &&
           node.frame.midY() == link->frame.midY();
  });
  ASSERT_NE(claim, nodes.end()) << "Claim sits beside Refer";
  EXPECT_EQ(claim->frame.width(), link->frame.width()) << "the two share the row";
}

}  // namespace
}  // namespace orvix::testing
