/*
 * Checks the layout of the screen scaffold and of the card, metric, pill and screen-title
 * components. Each test lays a view out in the phone window, either through onScreen or through a
 * TestDriver. It then reads back the drawn tree nodes, filtering them by kind or finding text
 * nodes by their string, and compares frames, fonts and colours against the palette. Every x
 * position is in window points with the 16-point margin already counted, so expected values add
 * each component's padding to margin. The parameterised tile suite runs one set of checks over
 * both the card and the metric.
 */
#include <gtest/gtest.h>

#include "design/app_card.h"
#include "design/metric.h"
#include "design/pill.h"
#include "design/screen.h"
#include "design/screen_title.h"
#include "design_test_support.h"

namespace orvix {
namespace {

using testing::contentWidth;
using testing::continuousCorners;
using testing::light;
using testing::margin;
using testing::ofKind;
using testing::onScreen;
using testing::textNode;

// A single line of text is expected at y 0 and x equal to margin, so the scaffold adds no top
// inset of its own.
TEST(ScreenScaffold, ShortContentSitsAtTheTopBetweenTheSideMargins) {
  const auto nodes = onScreen(ui::VStack({ui::Text("Markets")}));
  EXPECT_EQ(textNode(nodes, "Markets").frame.origin, (ui::Point{margin, 0}));
}

TEST(ScreenScaffold, ScrolledToTheEndLeaves24PointsBelowTheContent) {
  // The fill is 2000 points high and the window is 844, so the content must scroll; it has no
  // width limit, so it takes the full content width.
  ui::TestDriver driver(
      screen(ui::Fill(light.accent)
                 .frame(ui::FrameLimits{
                     .maxWidth = ui::infinity, .minHeight = 2000, .maxHeight = 2000})),
      testing::window);
  // The scroll is at the window's horizontal middle (195 is half of 390), and the 5000-point delta
  // is more than the 2000-point content can move, so it stops at the end.
  driver.runtime().scrollWheel({195, 400}, 0, 5000);
  const auto shapes = ofKind(testing::contentNodes(driver), "shape");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].frame.x(), margin);
  EXPECT_EQ(shapes[0].frame.width(), contentWidth);
  // At the end the content's bottom is expected 24 points above the window's bottom edge: 844 - 24
  // = 820.
  EXPECT_DOUBLE_EQ(shapes[0].frame.maxY(), testing::window.height - 24);
}

// Cards and metrics ask for all the width they are offered: narrow content still gives a tile
// that spans the screen between its margins, with the content flush left inside the padding.
struct TileCase {
  const char* name;
  ui::View tile;
  // Expected radius of the tile's continuous-cornered rounded rectangle, compared through
  // continuousCorners.
  double cornerRadius;
  ui::Color fill;
  // When set, the tile is expected to draw a second, unfilled shape stroked in this colour at one
  // point wide.
  std::optional<ui::Color> outline;
};

// Gives gtest a readable name for each parameter instead of a byte dump.
void PrintTo(const TileCase& c, std::ostream* os) {
  *os << c.name;
}

class TileLayout : public ::testing::TestWithParam<TileCase> {};

TEST_P(TileLayout, SpansTheScreenWidthWithContentFlushLeft) {
  const TileCase& c = GetParam();
  // A leading-aligned stack is used so that any narrowing of the tile would show as a smaller
  // width rather than as a centring offset.
  const auto nodes = onScreen(ui::VStack(ui::HorizontalAlignment::leading, 12, {c.tile}));
  const auto shapes = ofKind(nodes, "shape");
  // One shape holds the fill, plus one more for the outline. The order fill then stroke is relied
  // on at 67 and 69.
  ASSERT_EQ(shapes.size(), c.outline ? 2u : 1u);
  for (const ui::TreeNode& shape : shapes) {
    EXPECT_EQ(shape.frame.x(), margin);
    EXPECT_EQ(shape.frame.width(), contentWidth);
    EXPECT_EQ(shape.shape, continuousCorners(c.cornerRadius));
  }
  EXPECT_EQ(testing::fillColor(shapes[0]), c.fill);
  if (c.outline) {
    EXPECT_FALSE(shapes[1].fill.has_value());
    EXPECT_EQ(testing::strokeColor(shapes[1]), *c.outline);
    EXPECT_EQ(shapes[1].lineWidth, 1);
  }
  const auto texts = ofKind(nodes, "text");
  ASSERT_FALSE(texts.empty());
  for (const ui::TreeNode& text : texts) {
    // The 12-point padding puts every text at x 28. Keeping each text under a quarter of 358
    // (89.5) shows that the text did not stretch with its tile.
    EXPECT_EQ(text.frame.x(), margin + 12) << *text.text;
    EXPECT_LT(text.frame.width(), contentWidth / 4) << *text.text;
  }
  // The scaffold places content at y 0, so the first text's y of 12 is the tile's top padding.
  EXPECT_EQ(texts.front().frame.y(), 12);
}

// The card has radius 20, a surface fill and a line outline. The metric has radius 14, a badge
// fill and no outline, so it must draw exactly one shape.
INSTANTIATE_TEST_SUITE_P(
    Tiles, TileLayout,
    ::testing::Values(
        TileCase{"card", ui::View(AppCard{ui::Text("Short")}).environment(light), 20, light.surface,
                 light.line},
        TileCase{
            "metric", ui::View(Metric{"APY", "4.2%"}).environment(light), 14, light.badge, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three texts in a card must sit 12 points apart, and the card's fill must end 12 points below the
// last one. There are two shapes because the card is outlined.
TEST(AppCardLayout, HoldingStacksItsElementsTwelvePointsApart) {
  const auto nodes = onScreen(
      ui::View(AppCard::holding({ui::Text("First"), ui::Text("Second"), ui::Text("Third")}))
          .environment(light));
  const ui::Rect first = textNode(nodes, "First").frame;
  const ui::Rect second = textNode(nodes, "Second").frame;
  const ui::Rect third = textNode(nodes, "Third").frame;
  EXPECT_DOUBLE_EQ(second.y(), first.maxY() + 12);
  EXPECT_DOUBLE_EQ(third.y(), second.maxY() + 12);
  const auto shapes = ofKind(nodes, "shape");
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_DOUBLE_EQ(shapes[0].frame.maxY(), third.maxY() + 12);
}

// Three metrics in a row with 8-point gaps each get (358 - 16) / 3 = 114 points, at x 16, 138 and
// 260. They all share the first one's height, however long their texts are.
TEST(MetricLayout, MetricsSideBySideShareTheRowAndCutLongTextsOnOneLine) {
  const std::string longValue = "123,456,789,012.345678 BDAG";
  const std::string longLabel = "Total value supplied across every market";
  const auto nodes = onScreen(ui::HStack(ui::VerticalAlignment::center, 8,
                                         {
                                             ui::View(Metric{"Supplied", "$0"}).environment(light),
                                             ui::View(Metric{"Debt", longValue}).environment(light),
                                             ui::View(Metric{longLabel, "3"}).environment(light),
                                         }));
  const auto shapes = ofKind(nodes, "shape");
  ASSERT_EQ(shapes.size(), 3u);
  // Two 8-point gaps come out of the content width before it is split three ways.
  const double share = (contentWidth - 16) / 3;
  for (size_t i = 0; i < shapes.size(); ++i) {
    EXPECT_NEAR(shapes[i].frame.width(), share, 0.01) << i;
    EXPECT_NEAR(shapes[i].frame.x(), margin + static_cast<double>(i) * (share + 8), 0.01) << i;
    EXPECT_EQ(shapes[i].frame.height(), shapes[0].frame.height()) << i;
  }
  const ui::Font valueFont = ui::Font::system(17, ui::FontWeight::black);
  const ui::Font labelFont = ui::Font::style(ui::TextStyle::caption).weighted(ui::FontWeight::bold);
  const ui::TreeNode value = textNode(nodes, longValue);
  // The long value must be cut to one line of its 17-point black font, not wrapped.
  EXPECT_TRUE(value.truncated);
  EXPECT_EQ(value.lineLimit, 1);
  EXPECT_NEAR(value.frame.height(), testing::lineHeight(valueFont), 0.01);
  // The 0.01 tolerance absorbs rounding. The value must end inside the second tile's 12-point
  // right padding.
  EXPECT_LE(value.frame.maxX(), shapes[1].frame.maxX() - 12 + 0.01);
  const ui::TreeNode label = textNode(nodes, longLabel);
  EXPECT_TRUE(label.truncated);
  EXPECT_NEAR(label.frame.height(), testing::lineHeight(labelFont), 0.01);
  // A short value that fits must not be marked truncated.
  EXPECT_FALSE(textNode(nodes, "$0").truncated);
}

// Uses the dark palette to check that the label and value colours come from the palette in the
// environment. The value is expected 4 points below the label.
TEST(MetricLayout, LabelIsBoldCaptionMutedAndValueBlackText) {
  const Palette dark = palette(true);
  const auto nodes = onScreen(ui::View(Metric{"Health", "1.84"}).environment(dark));
  const ui::TreeNode label = textNode(nodes, "Health");
  const ui::TreeNode value = textNode(nodes, "1.84");
  EXPECT_EQ(label.font, ui::Font::style(ui::TextStyle::caption).weighted(ui::FontWeight::bold));
  EXPECT_EQ(label.color, dark.muted);
  EXPECT_EQ(value.font, ui::Font::system(17, ui::FontWeight::black));
  EXPECT_EQ(value.color, dark.text);
  EXPECT_DOUBLE_EQ(value.frame.y(), label.frame.maxY() + 4);
}

// The capsule must be 28 points wider than its text (14 per side) and 18 higher (9 top and
// bottom). The text origin (margin + 14, 9) confirms that inset.
TEST(PillLayout, BesideASpacerKeepsItsTextWidthPlus28) {
  const Palette dark = palette(true);
  const auto nodes =
      onScreen(ui::HStack({ui::View(Pill{"API pending"}).environment(dark), ui::Spacer()}));
  const ui::TreeNode text = textNode(nodes, "API pending");
  const auto shapes = ofKind(nodes, "shape");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_NEAR(shapes[0].frame.width(), text.frame.width() + 28, 0.01);
  EXPECT_NEAR(shapes[0].frame.height(), text.frame.height() + 18, 0.01);
  EXPECT_EQ(shapes[0].shape->kind, ui::ShapeOutline::Kind::capsule);
  EXPECT_EQ(testing::fillColor(shapes[0]), dark.goodSoft);
  EXPECT_EQ(text.color, dark.good);
  EXPECT_EQ(text.font, ui::Font::style(ui::TextStyle::caption).weighted(ui::FontWeight::black));
  EXPECT_EQ(text.frame.origin, (ui::Point{margin + 14, 9}));
}

// The title sits 8 points down, with the subtitle 6 points under it.
TEST(ScreenTitleLayout, TitleOverSubtitleAndLongTextsWrapUncut) {
  const std::string subtitle =
      "Supply, borrow, repay and withdraw across the markets that the service lists today";
  const auto nodes = onScreen(ui::View(ScreenTitle{"Markets", subtitle}).environment(light));
  const ui::TreeNode title = textNode(nodes, "Markets");
  const ui::TreeNode sub = textNode(nodes, subtitle);
  EXPECT_EQ(title.frame.origin, (ui::Point{margin, 8}));
  EXPECT_EQ(title.font, ui::Font::system(29, ui::FontWeight::black));
  EXPECT_EQ(title.color, light.text);
  EXPECT_DOUBLE_EQ(sub.frame.y(), title.frame.maxY() + 6);
  EXPECT_EQ(sub.font, ui::Font::system(17, ui::FontWeight::bold));
  EXPECT_EQ(sub.color, light.muted);
  // More than 1.5 line heights means the subtitle wrapped. Together with not truncated, the whole
  // subtitle is shown within the content width.
  EXPECT_GT(sub.frame.height(), 1.5 * testing::lineHeight(*sub.font));
  EXPECT_LE(sub.frame.width(), contentWidth);
  EXPECT_FALSE(sub.truncated);
}

}  // namespace
}  // namespace orvix
