#include <gtest/gtest.h>

#include <string>

#include "design/orvix_logo.h"
#include "design/token_logo.h"
#include "design_test_support.h"

namespace orvix {
namespace {

using testing::continuousCorners;
using testing::margin;
using testing::ofKind;
using testing::onScreen;
using testing::textNode;

const ui::Color cyan = ui::Color::rgb(0.196, 0.678, 0.902);

TEST(OrvixLogoLayout, LaysOut30By42WithBarTwoDrawnSixPointsLower) {
  const auto nodes = onScreen(ui::HStack({OrvixLogo{}, ui::Text("After")}));
  const auto groups = ofKind(nodes, "group");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].accessibilityLabel, "ORVIX");
  EXPECT_EQ(groups[0].frame, (ui::Rect{{margin, 0}, {30, 42}}));
  // The next view follows the 30-point layout width, not the drawing.
  EXPECT_DOUBLE_EQ(textNode(nodes, "After").frame.x(), margin + 30 + ui::standardSpacing);

  const auto bars = ofKind(nodes, "shape");
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].frame, (ui::Rect{{margin, 0}, {22, 42}}));
  EXPECT_EQ(bars[1].frame, (ui::Rect{{margin + 8, 6}, {22, 42}}));
  const ui::Color bottoms[] = {ui::Color::rgb(0.0, 0.478, 1.0),
                               ui::Color::rgb(0.686, 0.322, 0.871)};
  for (size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(bars[i].shape, continuousCorners(16));
    ASSERT_TRUE(bars[i].fill.has_value());
    const auto* gradient = std::get_if<ui::LinearGradient>(&*bars[i].fill);
    ASSERT_NE(gradient, nullptr) << i;
    EXPECT_EQ(gradient->colors, (std::vector<ui::Color>{cyan, bottoms[i]})) << i;
    EXPECT_EQ(gradient->start, ui::UnitPoint::top());
    EXPECT_EQ(gradient->end, ui::UnitPoint::bottom());
  }
}

TEST(OrvixLogoLayout, IsFoundByItsAccessibilityLabelOnly) {
  ui::TestDriver driver(screen(OrvixLogo{}), testing::window);
  ASSERT_TRUE(driver.find("ORVIX").has_value());
  EXPECT_TRUE(ofKind(testing::contentNodes(driver), "text").empty());
}

struct InitialCase {
  const char* name;
  std::string symbol;
  std::string shown;  // empty: no text at all
};

void PrintTo(const InitialCase& c, std::ostream* os) {
  *os << c.name;
}

class TokenLogoInitial : public ::testing::TestWithParam<InitialCase> {};

TEST_P(TokenLogoInitial, ShowsTheFirstUserPerceivedCharacterCentredOnABadgeSquare) {
  const InitialCase& c = GetParam();
  const Palette p = palette(true);
  const auto nodes = onScreen(ui::View(TokenLogo{c.symbol}).environment(p));
  const auto shapes = ofKind(nodes, "shape");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].frame, (ui::Rect{{margin, 0}, {54, 54}}));
  EXPECT_EQ(shapes[0].shape, continuousCorners(16));
  EXPECT_EQ(testing::fillColor(shapes[0]), p.badge);
  EXPECT_FALSE(shapes[0].stroke.has_value());
  const auto texts = ofKind(nodes, "text");
  if (c.shown.empty()) {
    EXPECT_TRUE(texts.empty());
    return;
  }
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, c.shown);
  EXPECT_EQ(texts[0].font,
            ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black));
  EXPECT_EQ(texts[0].color, p.text);
  EXPECT_NEAR(texts[0].frame.midX(), shapes[0].frame.midX(), 0.01);
  EXPECT_NEAR(texts[0].frame.midY(), shapes[0].frame.midY(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, TokenLogoInitial,
    ::testing::Values(InitialCase{"ticker", "BDAG", "B"}, InitialCase{"usdt", "USDT", "U"},
                      InitialCase{"usdc", "USDC", "U"}, InitialCase{"weth", "WETH", "W"},
                      InitialCase{"emoji_with_skin_tone", "\U0001F44D\U0001F3FDUP",
                                  "\U0001F44D\U0001F3FD"},
                      InitialCase{"combining_mark", "e\u0301TH", "e\u0301"},
                      InitialCase{"flag", "\U0001F1FF\U0001F1E6R", "\U0001F1FF\U0001F1E6"},
                      InitialCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvix
