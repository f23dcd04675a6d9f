/*
 * Tests the root screen after the legal gate is accepted: the appearance toggle and which colours
 * follow it, the header's wallet button and sheet, the five-tab bottom bar and its single
 * highlight, tab switching, and launch arguments that open a screen off the bar. The AcceptedRoot
 * fixture stores the current legal version before each test launches. tabCapsules and
 * highlightedTabs read the driver's first layer to find tab backgrounds and count those in the
 * selected colour.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/bottom_nav.h"
#include "app_test_support.h"
#include "design/palette.h"
#include "legal/legal_pack.h"
#include "platform/process.h"

namespace orvix {
namespace {

using testing::hasLayer;
using testing::launchedRoot;
using testing::TemporaryFolder;
using ui::Layer;

// A folder where the current pack is already accepted, so the root opens without the gate.
class AcceptedRoot : public ::testing::Test {
 protected:
  // Runs before any test body launches a driver, so every launch in these tests skips the gate.
  AcceptedRoot() {
    platform::Preferences(folder.path()).set(legalAcceptedVersionKey, std::string(legalVersion));
  }
  TemporaryFolder folder;
};

// A tab's capsule is its button's background, which tells it from the capsules of pills.
std::vector<ui::TreeNode> tabCapsules(ui::TestDriver& driver) {
  std::vector<ui::TreeNode> capsules;
  // tree() returns the layers by value; holding them in a local keeps the nodes reference below
  // valid.
  const std::vector<ui::TreeLayer> layers = driver.tree();
  const std::vector<ui::TreeNode>& nodes = layers.front().nodes;
  for (const ui::TreeNode& node : nodes) {
    // A capsule counts as a tab only when some button node has exactly its frame. Pill capsules
    // back no button and are left out.
    const bool backsAButton =
        std::any_of(nodes.begin(), nodes.end(), [&](const ui::TreeNode& button) {
          return button.kind == "button" && button.frame == node.frame;
        });
    if (node.kind == "shape" && node.shape && node.shape->kind == ui::ShapeOutline::Kind::capsule &&
        backsAButton) {
      capsules.push_back(node);
    }
  }
  return capsules;
}

int highlightedTabs(ui::TestDriver& driver) {
  int count = 0;
  for (const ui::TreeNode& node : tabCapsules(driver)) {
    // Assumes each tab capsule has a fill holding a plain Color; std::get throws if it holds
    // another alternative.
    if (std::get<ui::Color>(*node.fill) == bottomNavSelectedTab) ++count;
  }
  return count;
}

TEST_F(AcceptedRoot, AppearanceToggleShowsSunInDarkAndMoonInLightAndRecoloursEverything) {
  ui::TestDriver driver(launchedRoot(folder.path()));
  EXPECT_TRUE(driver.find("sun.max.fill"));
  EXPECT_FALSE(driver.find("moon.fill"));
  EXPECT_EQ(driver.runtime().colorScheme(), ui::ColorScheme::dark);
  // The app starts dark, so the selected tab label uses the dark palette's text colour.
  EXPECT_EQ(driver.find("Home")->color, palette(true).text);  // the selected tab label

  ASSERT_TRUE(driver.tap("sun.max.fill"));
  EXPECT_TRUE(driver.find("moon.fill"));
  EXPECT_EQ(driver.runtime().colorScheme(), ui::ColorScheme::light);
  // The bottom bar stays dark, and its labels with it.
  EXPECT_EQ(driver.find("Home")->color, palette(true).text);
  // The first node of the first layer is the screen background, which follows the light palette.
  const ui::TreeNode background = driver.tree().front().nodes.front();
  EXPECT_EQ(std::get<ui::Color>(*background.fill), palette(false).bg);

  // The sheets and the alert chrome follow the same switch.
  ASSERT_TRUE(driver.tap("Connect"));
  EXPECT_EQ(driver.find("Connect wallet")->color, palette(false).text);
  // Closes the wallet sheet so the header's toggle can be tapped again.
  driver.dismiss();
  ASSERT_TRUE(driver.tap("moon.fill"));
  EXPECT_TRUE(driver.find("sun.max.fill")) << "two taps restore the starting appearance";
}

TEST_F(AcceptedRoot, WalletButtonReadsConnectAndWalletWithAnAddress) {
  ui::TestDriver empty(launchedRoot(folder.path()));
  EXPECT_TRUE(empty.find("Connect"));
  EXPECT_FALSE(empty.find("Wallet"));
  // The second argument supplies a stored wallet address; the header then reads "Wallet" without
  // showing it.
  ui::TestDriver connected(launchedRoot(folder.path(), "0xABC"));
  EXPECT_TRUE(connected.find("Wallet"));
  EXPECT_FALSE(connected.find("0xABC")) << "the address is never shown in the header";
}

TEST_F(AcceptedRoot, WalletSheetOpensFromTheHeaderAndClosesByIconOrSwipe) {
  ui::TestDriver driver(launchedRoot(folder.path()));
  ASSERT_TRUE(driver.tap("Connect"));
  ASSERT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  // The wallet sheet offers medium and large heights, unlike the gate's large only.
  EXPECT_EQ(driver.topLayer().detents,
            (std::vector<ui::SheetDetent>{ui::SheetDetent::medium, ui::SheetDetent::large}));
  EXPECT_TRUE(driver.find("Native wallet signing is pending"));
  ASSERT_TRUE(driver.tap("xmark"));
  EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
  ASSERT_TRUE(driver.tap("Connect"));
  EXPECT_TRUE(driver.dismiss());
  EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
  EXPECT_TRUE(driver.find("Connect")) << "the address stays empty";
}

// In the smallest window the medium height is short of room for the sheet's copy: the card keeps
// every line of it, within the sheet, below the header.
TEST_F(AcceptedRoot, WalletSheetAtMediumHeightInTheSmallestWindowShowsItsCopyWhole) {
  // Launches in a 320 by 568 point window.
  ui::TestDriver driver(launchedRoot(folder.path()), {320, 568});
  ASSERT_TRUE(driver.tap("Connect"));
  // Copied because find() reads the tree anew, and the sheet's frame is still needed after those
  // calls.
  const ui::TreeLayer sheet = driver.topLayer();  // a copy: find() reads the tree anew
  ASSERT_EQ(sheet.kind, Layer::Kind::sheet);
  ASSERT_EQ(sheet.detent, ui::SheetDetent::medium);
  const std::string copy =
      "The iOS app must be wired to the approved Reown/AppKit or WalletConnect iOS SDK before it "
      "can connect wallets or sign transactions. No test wallet address is stored or simulated.";
  const std::optional<ui::TreeNode> text = driver.find(copy);
  const std::optional<ui::TreeNode> title = driver.find("Connect wallet");
  ASSERT_TRUE(text && title);
  // 320 − 2 × 22 − 2 × 12 = 252 points of text width.
  const double cardWidth = 320 - 2 * 22 - 2 * 12;  // the sheet's and the card's padding
  // The height the copy takes when laid out at that width with the node's own font. Equal height
  // and no truncation mean no line was dropped.
  const ui::Size whole = ui::TextEngine::shared()
                             .layout(copy, *text->font, cardWidth, 0, ui::TextAlignment::leading)
                             ->size();
  EXPECT_FALSE(text->truncated);
  EXPECT_EQ(text->frame.height(), whole.height);
  EXPECT_GE(title->frame.minY(), sheet.frame.minY());
  EXPECT_LE(text->frame.maxY(), sheet.frame.maxY());
}

TEST_F(AcceptedRoot, BottomBarHasFiveTabsAndFixedColoursInBothAppearances) {
  ui::TestDriver driver(launchedRoot(folder.path()));
  const auto capsules = tabCapsules(driver);
  ASSERT_EQ(capsules.size(), 5u);
  EXPECT_EQ(highlightedTabs(driver), 1);
  // Strictly increasing x means the capsules are found in left-to-right order.
  for (size_t i = 1; i < capsules.size(); ++i) {
    EXPECT_GT(capsules[i].frame.x(), capsules[i - 1].frame.x());
  }
  ASSERT_TRUE(driver.tap("sun.max.fill"));
  EXPECT_EQ(highlightedTabs(driver), 1) << "the highlight colour is the same in light";
}

TEST_F(AcceptedRoot, TabsSwitchScreensAndTappingTheCurrentTabKeepsIt) {
  ui::TestDriver driver(launchedRoot(folder.path()));
  ASSERT_TRUE(driver.tap("Markets"));
  EXPECT_TRUE(driver.find("Markets - live API pending")) << "the Markets screen";
  // Counted before the second tap on the current tab. tree() below forces any pending build, and
  // at most two builds may follow.
  const int builds = driver.runtime().buildCount();
  ASSERT_TRUE(driver.tap("Markets"));
  driver.tree();
  EXPECT_LE(driver.runtime().buildCount() - builds, 2) << "only the press redraws";
}

class LaunchRouting : public AcceptedRoot,
                      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(LaunchRouting, OpensOnTheNamedScreenWithNoHighlightedTabOffTheBar) {
  // The destination is set before launch and reset right after, so later tests launch with no
  // destination.
  platform::setLaunchArguments({"orvix", "-orvixDestination", GetParam().first});
  ui::TestDriver driver(launchedRoot(folder.path()));
  platform::setLaunchArguments({"orvix"});
  EXPECT_TRUE(driver.find(GetParam().second));
  // The opened screen is not one of the bar's tabs, so nothing is highlighted until Home is
  // tapped.
  EXPECT_EQ(highlightedTabs(driver), 0);
  ASSERT_TRUE(driver.tap("Home"));
  EXPECT_EQ(highlightedTabs(driver), 1);
}

// "REWARDS" in capitals still opens Rewards, so the destination is matched regardless of case.
INSTANTIATE_TEST_SUITE_P(OffTheBar, LaunchRouting,
                         ::testing::Values(std::pair{"staking", "Staking"},
                                           std::pair{"REWARDS", "Rewards"}));

}  // namespace
}  // namespace orvix
