/*
 * Tests the Home screen through a harness that drives the app and records what reaches the server.
 * Each of the six action tiles is tapped with and without a wallet: it must open its own screen,
 * post exactly its one tracked event only when a wallet is connected, and leave the Markets intent
 * at "Borrow" unless it is Supply or Borrow. Layout tests find each tile from its title in the
 * first layer of the tree and check its shapes, colours, fonts and place in a two-column grid, in
 * both appearances. The summary and a standalone tile grid are checked for placeholder values and
 * a fixed tile height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "design/action_tone.h"
#include "design/design_test_support.h"
#include "design/palette.h"
#include "screen_effects.h"
#include "screen_harness.h"
#include "screens/home/action_tile.h"
#include "ui/runtime/tree_json.h"

namespace orvix::testing {
namespace {

constexpr const char* homeWallet = "0xA11CE";

// A text that only the named screen shows, in the size it shows it.
struct Landmark {
  std::string text;
  // Compared exactly with the text's font size, so a text that matches but is drawn at another
  // size, such as a tab bar label, does not count as the landmark.
  double size;
};

struct TileCase {
  std::string title;
  ExpectedEvent event;
  // The landmark that must be on screen right after the tile is tapped; Supply and Borrow both
  // open Markets.
  Landmark opens;
  std::string intentAfter;  // what Markets names after the tile, starting from "Borrow"
};

void PrintTo(const TileCase& c, std::ostream* os) {
  *os << c.title;
}

// Looks only at the first layer of the tree; a text node with no font never matches.
bool shows(ui::TestDriver& driver, const Landmark& landmark) {
  const std::vector<ui::TreeNode> nodes = driver.tree().front().nodes;
  return std::any_of(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
    return node.kind == "text" && node.text == landmark.text && node.font &&
           node.font->size == landmark.size;
  });
}

// Inclusive on every edge, so a rect contains itself and a node whose frame equals the tile's is
// kept.
bool contains(const ui::Rect& outer, const ui::Rect& inner) {
  return inner.x() >= outer.x() && inner.y() >= outer.y() && inner.maxX() <= outer.maxX() &&
         inner.maxY() <= outer.maxY();
}

// The nodes of the tile whose title is `title`: everything inside its button, the button first.
std::vector<ui::TreeNode> tileNodes(const std::vector<ui::TreeNode>& nodes,
                                    const std::string& title) {
  // The tab bar has its own "Money" and "Card": a tile's title is the one in the tile's type.
  const auto text = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& node) {
    // The 18-point black system font is the tile title font that HomeLayout asserts, which tells
    // the tile's title apart from a tab label with the same words.
    return node.kind == "text" && node.text == title &&
           node.font == ui::Font::system(18, ui::FontWeight::black);
  });
  std::optional<ui::Rect> tile;
  // No title text means no tile, so callers get an empty list.
  if (text == nodes.end()) return {};
  // The shortest button whose frame contains the title is taken as the tile; the strict comparison
  // keeps the first of equally tall buttons.
  for (const ui::TreeNode& node : nodes) {
    if (node.kind == "button" && contains(node.frame, text->frame) &&
        (!tile || node.frame.height() < tile->height())) {
      tile = node.frame;
    }
  }
  std::vector<ui::TreeNode> inside;
  if (!tile) return inside;
  for (const ui::TreeNode& node : nodes) {
    if (contains(*tile, node.frame)) inside.push_back(node);
  }
  // Buttons move to the front in tree order, so with one button inside, front() is the tile itself
  // and HomeLayout reads its frame from there.
  std::stable_partition(inside.begin(), inside.end(),
                        [&](const ui::TreeNode& node) { return node.kind == "button"; });
  return inside;
}

class HomeTile : public ::testing::TestWithParam<std::tuple<TileCase, bool>> {};

// From "Borrow", so that a tile that writes the intent shows it and one that leaves it does not.
TEST_P(HomeTile, ReportsItsEventThenOpensItsScreenAndSetsTheIntentOnlyForSupplyAndBorrow) {
  // Each case runs twice, once with homeWallet connected and once without a wallet.
  const auto& [c, connected] = GetParam();
  ScreenHarness app("Home", connected ? homeWallet : "");
  runSteps(app, {"tap:Borrow", "tap:Home"});
  // Counted after the setup steps so that their events are left out of the comparison below.
  const size_t before = app.postedEvents().size();

  runSteps(app, {"tap:" + c.title});
  EXPECT_TRUE(shows(app.driver, c.opens)) << c.title << " opens its screen";
  // A tree of one layer means only the screen's content is presented.
  EXPECT_EQ(app.driver.tree().size(), 1u) << "no notice and no wallet sheet";

  const std::vector<nlohmann::json> posted = app.postedEvents();
  if (connected) {
    std::vector<nlohmann::json> fromTile;
    // Only events from the tap that carry status "home" are kept; for the Money tile that must be
    // exactly one ramp_opened body for homeWallet.
    std::copy_if(posted.begin() + static_cast<long>(before), posted.end(),
                 std::back_inserter(fromTile),
                 [](const nlohmann::json& body) { return body.value("status", "") == "home"; });
    EXPECT_EQ(fromTile, trackBodies(homeWallet, {c.event}));
  } else {
    // Counts every request of the whole run, setup included, so not even the setup taps may reach
    // the server.
    EXPECT_EQ(app.server.requestCount(), 0u) << "nothing leaves the device without a wallet";
  }

  runSteps(app, {"tap:Markets"});
  // Supply switches the intent to "Supply", Borrow keeps "Borrow", and the other four tiles leave
  // the "Borrow" set during setup.
  EXPECT_TRUE(app.driver.find(c.intentAfter + " intent selected"));
}

// The Markets screen's heading, drawn at size 22.
const Landmark markets{"Markets - live API pending", 22};

// Six tiles times two wallet states give twelve instances, named like Money_withWallet.
INSTANTIATE_TEST_SUITE_P(
    Tiles, HomeTile,
    ::testing::Combine(
        ::testing::Values(
            TileCase{"Supply", {"supply_started", {}, {}, "home"}, markets, "Supply"},
            TileCase{"Borrow", {"borrow_started", {}, {}, "home"}, markets, "Borrow"},
            TileCase{"Money", {"ramp_opened", {}, {}, "home"}, {"Money", 29}, "Borrow"},
            TileCase{"Card", {"card_opened", {}, {}, "home"}, {"Card", 29}, "Borrow"},
            TileCase{"Stake", {"staking_opened", {}, {}, "home"}, {"Staking", 29}, "Borrow"},
            TileCase{"Rewards", {"rewards_opened", {}, {}, "home"}, {"Rewards", 29}, "Borrow"}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::get<0>(info.param).title +
             (std::get<1>(info.param) ? "_withWallet" : "_withoutWallet");
    });

struct ToneCase {
  const char* title;
  const char* subtitle;
  const char* icon;
  const char* tone;
};

// Order matters: entry i is expected at row i / 2 and column i % 2 of the grid, and its tone
// string selects the colours from actionTone.
const std::vector<ToneCase> tiles{
    {"Supply", "Earn from collateral", "arrow.up", "supply"},
    {"Borrow", "Use credit line", "arrow.down", "borrow"},
    {"Money", "Add or withdraw", "banknote.fill", "money"},
    {"Card", "Visa access", "creditcard.fill", "card"},
    {"Stake", "Build xORVIX", "seal.fill", "stake"},
    {"Rewards", "Loyalty status", "gift.fill", "rewards"},
};

class HomeLayout : public ::testing::TestWithParam<bool> {};

TEST_P(HomeLayout, SixTilesOf102InTwoEqualColumnsReadingLeftToRightInTheirTones) {
  const bool dark = GetParam();
  ScreenHarness app(ScreenHarnessOptions{.wallet = homeWallet, .darkMode = dark});
  const std::vector<ui::TreeNode> nodes = app.driver.tree().front().nodes;

  std::vector<ui::Rect> frames;
  for (const ToneCase& tile : tiles) {
    SCOPED_TRACE(tile.title);
    const std::vector<ui::TreeNode> inside = tileNodes(nodes, tile.title);
    ASSERT_FALSE(inside.empty());
    const ui::Rect frame = inside.front().frame;
    frames.push_back(frame);
    const ActionTone tone = actionTone(tile.tone, dark);

    // Counts shapes of the given width whose fill or stroke, as chosen by colourOf, equals colour;
    // a full-width shape must have corners of 16, any other width corners of 10.
    const auto shapeWith = [&](auto colourOf, ui::Color colour, double width) {
      return std::count_if(inside.begin(), inside.end(), [&](const ui::TreeNode& node) {
        return node.kind == "shape" && node.frame.width() == width && colourOf(node) == colour &&
               node.shape == continuousCorners(width == frame.width() ? 16 : 10);
      });
    };
    // Exactly one of each, so a doubled or missing fill, outline or 30-wide badge fails the tile.
    EXPECT_EQ(shapeWith(fillColor, tone.bg, frame.width()), 1) << "tile fill";
    EXPECT_EQ(shapeWith(strokeColor, tone.line, frame.width()), 1) << "tile outline";
    EXPECT_EQ(shapeWith(fillColor, tone.iconBg, 30), 1) << "icon badge";

    const ui::TreeNode title = textNode(inside, tile.title);
    EXPECT_EQ(title.color, tone.text);
    EXPECT_EQ(title.font, ui::Font::system(18, ui::FontWeight::black));
    const ui::TreeNode subtitle = textNode(inside, tile.subtitle);
    EXPECT_EQ(subtitle.color, tone.muted);
    EXPECT_EQ(subtitle.lineLimit, 1);
    const auto icon = std::find_if(inside.begin(), inside.end(),
                                   [](const ui::TreeNode& node) { return node.kind == "icon"; });
    ASSERT_NE(icon, inside.end());
    EXPECT_EQ(icon->icon, tile.icon);
    EXPECT_EQ(icon->color, tone.icon);
  }

  // The ASSERT inside the loop already returns early when a tile is missing, so reaching here with
  // fewer than six frames cannot happen.
  ASSERT_EQ(frames.size(), 6u);
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].height(), 102) << tiles[i].title;
    EXPECT_EQ(frames[i].width(), frames[0].width()) << tiles[i].title;
    const size_t row = i / 2;
    const size_t column = i % 2;
    // Rows step by the tile height plus an 8 gap: the fourth tile, Card, at i = 3, sits at row 1,
    // 110 below the first tile.
    EXPECT_EQ(frames[i].y(), frames[0].y() + static_cast<double>(row) * (102 + 8))
        << tiles[i].title << " sits in row " << row + 1;
    // The first column starts at the margin; the second ends at the right edge of the content
    // width.
    EXPECT_EQ(frames[i].x(), column == 0 ? margin : margin + contentWidth - frames[0].width())
        << tiles[i].title << " sits in column " << column + 1;
  }
  // Equal widths alone would allow overlapping columns; this requires a gap between them.
  EXPECT_GT(frames[1].x(), frames[0].maxX()) << "the columns do not touch";
}

INSTANTIATE_TEST_SUITE_P(Appearances, HomeLayout, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

TEST(HomeLayout, PortfolioSummarySaysLiveDataIsPending) {
  ScreenHarness app("Home", homeWallet);
  // palette(true) is paired here with a harness left at its default appearance, as the Markets
  // tests pair darkMode false with palette(false).
  const Palette p = palette(true);
  const std::vector<ui::TreeNode> nodes = app.driver.tree().front().nodes;
  EXPECT_EQ(textNode(nodes, "Live data pending").font, ui::Font::system(23, ui::FontWeight::black));
  EXPECT_EQ(textNode(nodes, "Portfolio").color, p.muted);
  EXPECT_EQ(textNode(nodes, "API pending").color, p.good);
  for (const char* label : {"Supplied", "Borrowed", "Health"}) {
    const ui::TreeNode node = textNode(nodes, label);
    // A value counts as belonging to its label when a "--" text starts at the same x; its vertical
    // position is not checked.
    const auto value = std::find_if(nodes.begin(), nodes.end(), [&](const ui::TreeNode& other) {
      return other.text == "--" && other.frame.x() == node.frame.x();
    });
    EXPECT_NE(value, nodes.end()) << label << " reads \"--\"";
  }
  const ui::TreeNode actions = textNode(nodes, "Actions");
  EXPECT_EQ(actions.font, ui::Font::system(22, ui::FontWeight::black));
  // The "Actions" heading must end above the first tile's title.
  EXPECT_LT(actions.frame.maxY(), textNode(nodes, "Supply").frame.y());
}

// Builds the grid on its own, two flexible columns 8 apart, without the Home screen around it.
TEST(ActionTileLayout, StaysAt102WithALongSubtitleCutToOneLine) {
  const std::string subtitle = "A subtitle far too long to fit on a single line of a tile";
  const auto nodes = onScreen(ui::LazyVGrid(
      {ui::GridItem{}, ui::GridItem{}}, 8,
      {ActionTile{"Supply", subtitle, "arrow.up", actionTone("supply", false), [] {}},
       ActionTile{"Borrow", "Use credit line", "arrow.down", actionTone("borrow", false), [] {}}}));
  const auto buttons = ofKind(nodes, "button");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].frame.height(), 102);
  EXPECT_EQ(buttons[1].frame.height(), 102);
  const ui::TreeNode cut = textNode(nodes, subtitle);
  // The subtitle is cut rather than wrapped, and the equal height check below shows it keeps to
  // one line.
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.frame.height(), textNode(nodes, "Use credit line").frame.height())
      << "one line, like its neighbour";
}

}  // namespace
}  // namespace orvix::testing
