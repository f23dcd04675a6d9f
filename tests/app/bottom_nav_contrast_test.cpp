// The bottom bar is dark in both appearances: every label on it has to read there, on the bar and
// on the selected tab's capsule, at least as well as body text must (4.5:1).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "app/bottom_nav.h"
#include "app_test_support.h"
#include "legal/legal_pack.h"
#include "services/destination.h"

namespace orvix {
namespace {

using testing::launchedRoot;
using testing::TemporaryFolder;

// Relative luminance of an opaque sRGB colour, as the contrast ratio defines it.
double relativeLuminance(ui::Color color) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double contrastRatio(ui::Color a, ui::Color b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastRatio, MatchesKnownPairs) {
  EXPECT_NEAR(contrastRatio(ui::Color::black(), ui::Color::white()), 21.0, 1e-9);
  EXPECT_NEAR(contrastRatio(ui::Color::white(), ui::Color::white()), 1.0, 1e-9);
  // #767676 on white is the classic grey that just passes 4.5:1.
  const double grey = 118.0 / 255;
  EXPECT_NEAR(contrastRatio(ui::Color::rgb(grey, grey, grey), ui::Color::white()), 4.54, 0.01);
}

// The last opaque colour drawn under the middle of `text` before it: what the eye sees behind it.
std::optional<ui::Color> colourBehind(const std::vector<ui::TreeNode>& nodes,
                                      const ui::TreeNode& text) {
  const ui::Point middle{text.frame.midX(), text.frame.midY()};
  std::optional<ui::Color> behind;
  for (const ui::TreeNode& node : nodes) {
    if (&node == &text) break;
    if (!node.fill || !std::holds_alternative<ui::Color>(*node.fill)) continue;
    const ui::Color fill = std::get<ui::Color>(*node.fill);
    if (fill.alpha < 1 || !node.frame.contains(middle)) continue;
    behind = fill;
  }
  return behind;
}

class BottomNavContrast : public ::testing::TestWithParam<bool> {
 protected:
  BottomNavContrast() {
    platform::Preferences(folder.path()).set(legalAcceptedVersionKey, std::string(legalVersion));
  }
  TemporaryFolder folder;
};

TEST_P(BottomNavContrast, EveryTabLabelReadsOnTheBarAndOnTheCapsule) {
  const bool dark = GetParam();
  ui::TestDriver driver(launchedRoot(folder.path()));
  if (!dark) {
    ASSERT_TRUE(driver.tap("sun.max.fill"));
  }
  ASSERT_EQ(driver.runtime().colorScheme(), dark ? ui::ColorScheme::dark : ui::ColorScheme::light);

  const std::vector<ui::TreeLayer> layers = driver.tree();
  const std::vector<ui::TreeNode>& nodes = layers.front().nodes;
  int labels = 0;
  int onCapsule = 0;
  for (const Destination destination : Destination::allCases()) {
    if (!destination.inBottomNav()) continue;
    const std::string name(destination.rawValue());
    SCOPED_TRACE(name);
    // The tab's label is the lowest text of that name: a screen title of the same words is above.
    const auto label = std::find_if(nodes.rbegin(), nodes.rend(), [&](const ui::TreeNode& node) {
      return node.kind == "text" && node.text == name;
    });
    ASSERT_NE(label, nodes.rend());
    ASSERT_TRUE(label->color);
    const std::optional<ui::Color> behind = colourBehind(nodes, *label);
    ASSERT_TRUE(behind);
    EXPECT_TRUE(*behind == bottomNavBackground || *behind == bottomNavSelectedTab)
        << "behind the label: " << behind->hex();
    if (*behind == bottomNavSelectedTab) ++onCapsule;
    ++labels;
    EXPECT_GE(contrastRatio(*label->color, *behind), 4.5)
        << label->color->hex() << " on " << behind->hex();
  }
  EXPECT_EQ(labels, 5);
  EXPECT_EQ(onCapsule, 1) << "the selected tab's label sits on its capsule";
}

INSTANTIATE_TEST_SUITE_P(Appearances, BottomNavContrast, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

}  // namespace
}  // namespace orvix
