/*
 * Checks the layout, look and tap behaviour of PrimaryButton and SecondaryButton by rendering them
 * and inspecting the resulting node tree. The EveryButton tests run over both looks through
 * ButtonLook, whose make builds either button from the same title, icon, palette and action.
 * ButtonAppearance runs the colour and font checks for both dark and light palettes. Nodes come
 * from helpers in the testing namespace such as onScreen, ofKind and textNode, and the tap tests
 * go through ui::TestDriver on a test window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "design/primary_button.h"
#include "design/secondary_button.h"
#include "design_test_support.h"

namespace orvix {
namespace {

using testing::contentNodes;
using testing::contentWidth;
using testing::continuousCorners;
using testing::margin;
using testing::ofKind;
using testing::onScreen;
using testing::textNode;

// Both looks, built from the same inputs, so each behaviour is checked on both.
struct ButtonLook {
  const char* name;
  std::function<ui::View(std::string title, std::string icon, const Palette& p,
                         std::function<void()> action)>
      make;
  bool outlined;
};

// Lets gtest print a parameter by its name instead of its bytes.
void PrintTo(const ButtonLook& look, std::ostream* os) {
  *os << look.name;
}

const ButtonLook primary{
    "primary",
    [](std::string title, std::string icon, const Palette& p,
       std::function<void()> action) -> ui::View {
      // The palette reaches the button through the environment, not through a constructor
      // argument.
      return ui::View(PrimaryButton{std::move(title), std::move(icon), std::move(action)})
          .environment(p);
    },
    false};
const ButtonLook secondary{
    "secondary",
    [](std::string title, std::string icon, const Palette& p,
       std::function<void()> action) -> ui::View {
      return ui::View(SecondaryButton{std::move(title), std::move(icon), std::move(action)})
          .environment(p);
    },
    true};

class EveryButton : public ::testing::TestWithParam<ButtonLook> {};

TEST_P(EveryButton, TwoInARowSplitItAndStay48High) {
  const Palette p = palette(false);
  const ButtonLook& look = GetParam();
  // Two buttons in an HStack each take half of what is left of the content width after the
  // standard spacing: with width W and spacing s, each is (W - s) / 2 wide, and the second starts
  // at margin plus that half plus s.
  const auto nodes = onScreen(ui::HStack(
      {look.make("Supply", "arrow.up", p, {}), look.make("Borrow", "arrow.down", p, {})}));
  const auto buttons = ofKind(nodes, "button");
  ASSERT_EQ(buttons.size(), 2u);
  const double half = (contentWidth - ui::standardSpacing) / 2;
  EXPECT_EQ(buttons[0].frame, (ui::Rect{{margin, 0}, {half, 48}}));
  EXPECT_EQ(buttons[1].frame, (ui::Rect{{margin + half + ui::standardSpacing, 0}, {half, 48}}));
  // The whole bar, background included, is the button.
  for (const ui::TreeNode& shape : ofKind(nodes, "shape")) {
    // Every shape, fill and outline alike, has the button's own size and 18-point continuous
    // corners.
    EXPECT_EQ(shape.frame.size, (ui::Size{half, 48}));
    EXPECT_EQ(shape.shape, continuousCorners(18));
  }
}

TEST_P(EveryButton, ALongTitleStaysInsideTheBarAndNeverGrowsIt) {
  const std::string title =
      "Review every risk, fee, network, amount and recipient once more before you confirm";
  const auto nodes = onScreen(GetParam().make(title, "checkmark.circle.fill", palette(true), {}));
  const auto buttons = ofKind(nodes, "button");
  ASSERT_EQ(buttons.size(), 1u);
  // The single button spans the whole content width from the margin and keeps its 48-point height.
  EXPECT_EQ(buttons[0].frame, (ui::Rect{{margin, 0}, {contentWidth, 48}}));
  const ui::TreeNode text = textNode(nodes, title);
  // The title is cut short rather than wrapped, and its frame stays within the bar height.
  EXPECT_TRUE(text.truncated);
  EXPECT_GE(text.frame.y(), 0);
  EXPECT_LE(text.frame.maxY(), 48);
}

TEST_P(EveryButton, ATapRunsTheActionOnceEvenWithAnUnknownIcon) {
  int taps = 0;
  // An unknown icon name must not stop the button from rendering or reacting to taps.
  ui::TestDriver driver(
      screen(GetParam().make("Repay", "no.such.icon", palette(false), [&taps] { ++taps; })),
      testing::window);
  ASSERT_TRUE(driver.find("Repay").has_value());
  ASSERT_TRUE(driver.tap("Repay"));
  EXPECT_EQ(taps, 1);
  // The bar's corner, away from its label, is part of the target too.
  const auto buttons = ofKind(contentNodes(driver), "button");
  ASSERT_EQ(buttons.size(), 1u);
  // A tap 4 points in from the left edge, at mid height, hits the bar away from its label and must
  // count as a second tap.
  driver.tapAt({buttons[0].frame.x() + 4, buttons[0].frame.midY()});
  EXPECT_EQ(taps, 2);
}

INSTANTIATE_TEST_SUITE_P(Looks, EveryButton, ::testing::Values(primary, secondary),
                         [](const auto& info) { return std::string(info.param.name); });

class ButtonAppearance : public ::testing::TestWithParam<bool> {};

TEST_P(ButtonAppearance, PrimaryIsWhiteBlackTypeOnAccent) {
  const Palette p = palette(GetParam());
  const auto nodes = onScreen(ui::View(PrimaryButton{"Supply", "arrow.up", {}}).environment(p));
  const auto shapes = ofKind(nodes, "shape");
  ASSERT_EQ(shapes.size(), 1u);
  // The primary button is filled with accent and has no outline.
  EXPECT_EQ(testing::fillColor(shapes[0]), p.accent);
  EXPECT_FALSE(shapes[0].stroke.has_value());
  const ui::TreeNode title = textNode(nodes, "Supply");
  const auto icons = ofKind(nodes, "icon");
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].icon, "arrow.up");
  for (const ui::TreeNode& node : {title, icons[0]}) {
    EXPECT_EQ(node.color, ui::Color::white());
    EXPECT_EQ(node.font, ui::Font::system(16, ui::FontWeight::black));
  }
  // Icon first, then title, the pair centred in the bar.
  EXPECT_LT(icons[0].frame.maxX(), title.frame.x());
  // The midpoint between the icon's left edge and the title's right edge must match the bar's
  // centre within 0.01 points.
  EXPECT_NEAR((icons[0].frame.x() + title.frame.maxX()) / 2, shapes[0].frame.midX(), 0.01);
}

TEST_P(ButtonAppearance, SecondaryIsAccentHeadlineOnOutlinedSurface) {
  const Palette p = palette(GetParam());
  const auto nodes =
      onScreen(ui::View(SecondaryButton{"Withdraw", "arrow.down", {}}).environment(p));
  const auto shapes = ofKind(nodes, "shape");
  // The secondary button draws two shapes: the surface fill first, then a 1-point outline in the
  // line colour.
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(testing::fillColor(shapes[0]), p.surface);
  EXPECT_EQ(testing::strokeColor(shapes[1]), p.line);
  EXPECT_EQ(shapes[1].lineWidth, 1);
  EXPECT_EQ(shapes[1].shape, continuousCorners(18));
  const ui::Font headlineBlack =
      ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black);
  const ui::TreeNode title = textNode(nodes, "Withdraw");
  const auto icons = ofKind(nodes, "icon");
  ASSERT_EQ(icons.size(), 1u);
  for (const ui::TreeNode& node : {title, icons[0]}) {
    EXPECT_EQ(node.color, p.accent);
    EXPECT_EQ(node.font, headlineBlack);
  }
  EXPECT_LT(icons[0].frame.maxX(), title.frame.x());
}

INSTANTIATE_TEST_SUITE_P(Appearances, ButtonAppearance, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

TEST(SecondaryButtonLayout, WithoutIconShowsOnlyItsTitleCentred) {
  const auto nodes =
      onScreen(ui::View(SecondaryButton{"Close", std::nullopt, {}}).environment(palette(false)));
  EXPECT_TRUE(ofKind(nodes, "icon").empty());
  const ui::TreeNode title = textNode(nodes, "Close");
  EXPECT_NEAR(title.frame.midX(), margin + contentWidth / 2, 0.01);
  // Centred vertically in the 48-point bar, so its middle is at 24.
  EXPECT_NEAR(title.frame.midY(), 24, 0.01);
}

}  // namespace
}  // namespace orvix
