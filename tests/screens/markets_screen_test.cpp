/*
 * Tests the Markets screen, where a strip of four market cards selects a market and action buttons
 * report events and raise a legal notice over the wallet sheet. Each action case first runs its
 * setup steps, then taps a button: with a wallet, exactly one event for the selected market must
 * be posted, and without one nothing may reach the server. Dismissing the alert must leave the
 * wallet sheet and the intent label under it. Other tests check the opening state, moving the card
 * selection, and that coming back to Markets selects BDAG again while the intent stays. Card looks
 * are read from the shapes drawn on each card's frame.
 */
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

constexpr const char* marketsWallet = "0xB0B";

struct CardLook {
  ui::Color fill;
  ui::Color stroke;
};

// How the strip draws the card of `symbol` (scrolled or not): its fill and its outline.
std::optional<CardLook> cardLook(ui::TestDriver& driver, const std::string& symbol) {
  // Reads the first layer only, the screen's content.
  const std::vector<ui::TreeNode> nodes = driver.tree().front().nodes;
  const auto ticker = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
    return node.kind == "text" && node.text == symbol &&
           node.font == ui::Font::system(25, ui::FontWeight::black);
  });
  if (ticker == nodes.end()) return std::nullopt;
  // A card is the 220 by 180 button that contains the origin of its ticker, which is drawn in the
  // 25-point black font.
  const auto card = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
    return node.kind == "button" && node.frame.size == ui::Size{220, 180} &&
           node.frame.contains(ticker->frame.origin);
  });
  if (card == nodes.end()) return std::nullopt;
  // Colours stay clear when no shape on the card's frame has a fill or a stroke, so the palette
  // comparison fails then.
  CardLook look{ui::Color::clear(), ui::Color::clear()};
  for (const ui::TreeNode& node : nodes) {
    if (node.kind != "shape" || node.frame != card->frame) continue;
    // Every shape lying exactly on a card's frame must use continuous corners of 20.
    EXPECT_EQ(node.shape, continuousCorners(20)) << symbol;
    if (node.fill) look.fill = fillColor(node);
    if (node.stroke) look.stroke = strokeColor(node);
  }
  return look;
}

// Expects `selectedSymbol`'s card drawn selected and every other card plain.
void expectSelectedCard(ui::TestDriver& driver, const std::string& selectedSymbol,
                        const Palette& p) {
  // A missing card ends this helper at that symbol, while the calling test goes on.
  for (const std::string symbol : {"BDAG", "USDT", "USDC", "WETH"}) {
    const std::optional<CardLook> look = cardLook(driver, symbol);
    ASSERT_TRUE(look) << "no card for " << symbol;
    const bool selected = symbol == selectedSymbol;
    // Selected means a badge fill with an accent outline; every other card has a surface fill with
    // a line outline.
    EXPECT_EQ(look->fill, selected ? p.badge : p.surface) << symbol;
    EXPECT_EQ(look->stroke, selected ? p.accent : p.line) << symbol;
  }
}

struct IntentCase {
  std::string name;
  std::vector<std::string> before;  // steps that set the scene; their events are not counted
  std::string button;
  ExpectedEvent event;
  // Names the notice kind that expectNoticeOverWalletSheet checks in the alert.
  std::string noticeKind;
  // The intent the content layer must name once the alert is dismissed.
  std::string intentAfter;
};

void PrintTo(const IntentCase& c, std::ostream* os) {
  *os << c.name;
}

class MarketsIntent : public ::testing::TestWithParam<std::tuple<IntentCase, bool>> {};

TEST_P(MarketsIntent, ReportsForTheSelectedMarketThenRaisesTheNoticeOverTheWalletSheet) {
  const auto& [c, connected] = GetParam();
  ScreenHarness app("Markets", connected ? marketsWallet : "");
  runSteps(app, c.before);
  // Counted after the setup steps, so only the tapped button's events are compared.
  const size_t before = app.postedEvents().size();

  runSteps(app, {"tap:" + c.button});
  const std::vector<nlohmann::json> posted = app.postedEvents();
  if (connected) {
    // The slice from before to the end must be exactly one body, for example supply_started on
    // USDT after the setup selects that card.
    EXPECT_EQ(std::vector<nlohmann::json>(posted.begin() + static_cast<long>(before), posted.end()),
              trackBodies(marketsWallet, {c.event}));
  } else {
    // Counts every request of the run, setup included.
    EXPECT_EQ(app.server.requestCount(), 0u) << "nothing leaves the device without a wallet";
  }

  // Both are presented: the sheet, with the alert above it.
  expectNoticeOverWalletSheet(app.driver, c.noticeKind);

  // Dismissing the alert leaves the sheet open; the screen under it names the intent.
  ASSERT_TRUE(app.driver.dismiss());
  const Presented after = presented(app.driver);
  // After the alert is dismissed, two layers remain: the content, then the wallet sheet.
  EXPECT_EQ(after.layers,
            (std::vector<ui::Layer::Kind>{ui::Layer::Kind::content, ui::Layer::Kind::sheet}));
  EXPECT_TRUE(after.walletSheet);
  EXPECT_FALSE(
      app.driver.findInLayer(ui::Layer::Kind::content, c.intentAfter + " intent selected").empty());
}

// Seven cases times two wallet states give fourteen instances. Supply and Borrow events carry
// "markets" in the last field, Approve carries the current intent in lower case, and Repay and
// Withdraw leave that field empty and keep the intent from setup; dismissAll closes what Borrow
// raised before the next step.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MarketsIntent,
    ::testing::Combine(::testing::Values(IntentCase{"Supply",
                                                    {},
                                                    "Supply",
                                                    {"supply_started", "BDAG", {}, "markets"},
                                                    "supply",
                                                    "Supply"},
                                         IntentCase{"Borrow",
                                                    {},
                                                    "Borrow",
                                                    {"borrow_started", "BDAG", {}, "markets"},
                                                    "borrow",
                                                    "Borrow"},
                                         IntentCase{"SupplyAfterBorrowOnUSDT",
                                                    {"tap:Borrow", "dismissAll", "tap:USDT"},
                                                    "Supply",
                                                    {"supply_started", "USDT", {}, "markets"},
                                                    "supply",
                                                    "Supply"},
                                         IntentCase{"ApproveOnTheStartingIntent",
                                                    {},
                                                    "Approve",
                                                    {"approval_started", "BDAG", {}, "supply"},
                                                    "approve",
                                                    "Supply"},
                                         IntentCase{"ApproveAfterBorrow",
                                                    {"tap:Borrow", "dismissAll"},
                                                    "Approve",
                                                    {"approval_started", "BDAG", {}, "borrow"},
                                                    "approve",
                                                    "Borrow"},
                                         IntentCase{"RepayOnUSDC",
                                                    {"tap:USDC"},
                                                    "Repay",
                                                    {"repay_started", "USDC", {}, {}},
                                                    "repay",
                                                    "Supply"},
                                         IntentCase{"WithdrawOnWETHAfterBorrow",
                                                    {"tap:Borrow", "dismissAll", "tap:WETH"},
                                                    "Withdraw",
                                                    {"withdraw_started", "WETH", {}, {}},
                                                    "withdraw",
                                                    "Borrow"}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::get<0>(info.param).name +
             (std::get<1>(info.param) ? "_withWallet" : "_withoutWallet");
    });

TEST(MarketsScreen, OpensOnTheFeaturedBDAGMarketWithItsCardSelected) {
  ScreenHarness app("Markets", marketsWallet);
  // Paired with the harness's default appearance; the darkMode false test uses palette(false).
  const Palette p = palette(true);
  const std::vector<ui::TreeNode> nodes = app.driver.tree().front().nodes;

  const ui::TreeNode apy = textNode(nodes, "Market APY");
  EXPECT_EQ(apy.font, ui::Font::system(17, ui::FontWeight::black));
  EXPECT_EQ(apy.color, p.muted);
  const auto pending = std::find_if(nodes.begin(), nodes.end(), [](const ui::TreeNode& node) {
    return node.text == "Pending" && node.font == ui::Font::system(42, ui::FontWeight::black);
  });
  ASSERT_NE(pending, nodes.end()) << "the featured yield at size 42";
  // The featured yield must sit above the "BDAG supply market" label.
  EXPECT_LT(pending->frame.maxY(), textNode(nodes, "BDAG supply market").frame.y());
  for (const auto& [label, value] :
       {std::pair{"Liquidity", "Pending"}, std::pair{"Borrow APR", "Pending"},
        std::pair{"Price", "--"}}) {
    const ui::TreeNode labelNode = textNode(nodes, label);
    const std::string expected = value;  // clang 14 cannot capture a structured binding
    // A value belongs to its label when it starts at the same x and lies anywhere below it.
    const auto valueNode = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
      return node.text == expected && node.frame.x() == labelNode.frame.x() &&
             node.frame.y() > labelNode.frame.y();
    });
    EXPECT_NE(valueNode, nodes.end()) << label << " reads " << value;
  }
  EXPECT_EQ(textNode(nodes, "Markets - live API pending").font,
            ui::Font::system(22, ui::FontWeight::black));
  expectSelectedCard(app.driver, "BDAG", p);
  EXPECT_TRUE(app.driver.find("BDAG position"));
  EXPECT_TRUE(app.driver.find("Supply intent selected"));
  // Even with a wallet connected, opening the screen posts no event.
  EXPECT_EQ(app.postedEvents().size(), 0u) << "Markets reports nothing on opening";
}

TEST(MarketsScreen, TappingACardMovesTheSelectionAndThePositionButNotTheFeaturedMarket) {
  // Built in light mode, so the cards are checked against palette(false).
  ScreenHarness app(ScreenHarnessOptions{.destination = "Markets", .darkMode = false});
  runSteps(app, {"tap:USDC"});
  expectSelectedCard(app.driver, "USDC", palette(false));
  EXPECT_TRUE(app.driver.find("USDC position"));
  EXPECT_FALSE(app.driver.find("BDAG position"));
  EXPECT_TRUE(app.driver.find("BDAG supply market")) << "the featured card keeps its market";

  // Tapping the selected card again keeps it selected rather than clearing the selection.
  runSteps(app, {"tap:USDC"});
  expectSelectedCard(app.driver, "USDC", palette(false));
}

TEST(MarketsScreen, ComingBackSelectsBDAGAgainWhileTheIntentStays) {
  ScreenHarness app("Markets", marketsWallet);
  // WETH is selected and the intent set to Borrow before leaving; coming back resets the card to
  // BDAG but not the intent.
  runSteps(app, {"tap:WETH", "tap:Borrow", "dismissAll", "tap:Home", "tap:Markets"});
  expectSelectedCard(app.driver, "BDAG", palette(true));
  EXPECT_TRUE(app.driver.find("BDAG position"));
  EXPECT_TRUE(app.driver.find("Borrow intent selected"));
}

}  // namespace
}  // namespace orvix::testing
