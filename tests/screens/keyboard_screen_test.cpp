#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "screen_effects.h"
#include "screen_harness.h"

namespace orvix::testing {
namespace {

// What the control with keyboard focus on the top layer reads as: a field's placeholder, else
// the first text drawn inside it, or its first icon; empty when none has focus.
std::string focusedName(ui::TestDriver& driver) {
  const std::vector<ui::TreeNode>& nodes = driver.topLayer().nodes;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].focused) continue;
    if (nodes[i].kind == "field") return nodes[i].placeholder.value_or("");
    std::optional<std::string> icon;
    for (size_t j = i + 1; j < nodes.size(); ++j) {
      if (!nodes[i].frame.contains(nodes[j].frame.origin)) continue;
      if (nodes[j].text) return *nodes[j].text;
      if (nodes[j].icon && !icon) icon = nodes[j].icon;
    }
    return icon.value_or("(unnamed " + nodes[i].kind + ")");
  }
  return "";
}

// Presses Tab until `name` has focus; false when it never gets it within a full round.
bool tabTo(ui::TestDriver& driver, const std::string& name) {
  for (int i = 0; i < 60; ++i) {
    driver.key("Tab");
    if (focusedName(driver) == name) return true;
  }
  return false;
}

TEST(KeyboardOnScreens, TabWalksTheMoneyScreenInReadingOrderAndWrapsBothWays) {
  ScreenHarness app("Money", "");
  // Header, direction switch, the add money form top to bottom, the bottom bar.
  const std::vector<std::string> expected = {"info.circle.fill",
                                             "sun.max.fill",
                                             "Connect",
                                             "Add money",
                                             "Cash out",
                                             "How much do you want to add?",
                                             "1000",
                                             "2500",
                                             "5000",
                                             "Full name",
                                             "Email address",
                                             "Mobile number",
                                             "Add money",
                                             "Home",
                                             "Markets",
                                             "Money",
                                             "Card",
                                             "Activity"};
  const ui::Rect homeIcon = app.driver.find("house.fill")->frame;
  double barTop = homeIcon.y();
  for (const ui::TreeNode& node : app.driver.topLayer().nodes) {
    if (node.kind == "button" && node.frame.contains(homeIcon.origin)) barTop = node.frame.y();
  }
  const size_t firstTab = expected.size() - 5;
  std::vector<std::string> visited;
  for (size_t i = 0; i < expected.size(); ++i) {
    app.driver.key("Tab");
    visited.push_back(focusedName(app.driver));
    // The screen scrolls each of its controls into view above the bottom bar.
    for (const ui::TreeNode& node : app.driver.topLayer().nodes) {
      if (!node.focused || i >= firstTab) continue;
      EXPECT_GE(node.frame.y(), 0) << visited.back();
      EXPECT_LE(node.frame.maxY(), barTop) << visited.back();
    }
  }
  EXPECT_EQ(visited, expected);

  app.driver.key("Tab");
  EXPECT_EQ(focusedName(app.driver), expected.front()) << "wraps to the header";
  app.driver.key("Shift+Tab");
  EXPECT_EQ(focusedName(app.driver), expected.back()) << "and back to the bottom bar";
  app.driver.key("Shift+Tab");
  EXPECT_EQ(focusedName(app.driver), expected[expected.size() - 2]);
}

// The bottom bar is not part of the page's scrolling content, though the page's content reaches
// on beneath it: neither focusing a tab nor tapping one moves the page.
TEST(KeyboardOnScreens, TheBottomBarTakesFocusAndTapsWithoutScrollingThePage) {
  ScreenHarness app("Money", "");
  const auto pageTop = [&app] { return app.driver.find("Add money", 2)->frame.y(); };
  const double top = pageTop();
  // Backwards from nothing, focus starts at the bar's last tab and walks along the bar.
  for (const char* tab : {"Activity", "Card", "Money", "Markets", "Home"}) {
    app.driver.key("Shift+Tab");
    ASSERT_EQ(focusedName(app.driver), tab);
    EXPECT_EQ(pageTop(), top) << tab;
  }

  ScreenHarness tapped("Markets", "");
  const auto firstRow = [&tapped] {
    for (const ui::TreeNode& node : tapped.driver.topLayer().nodes) {
      if (node.kind == "scroll") return node.frame.y();
    }
    return -1.0;
  };
  const auto scrolled = [&tapped] {
    std::vector<ui::Rect> frames;
    for (const ui::TreeNode& node : tapped.driver.topLayer().nodes) {
      if (node.text) frames.push_back(node.frame);
    }
    return frames;
  };
  ASSERT_GE(firstRow(), 0);
  const std::vector<ui::Rect> before = scrolled();
  ASSERT_TRUE(tapped.driver.tap("Markets"));
  EXPECT_EQ(scrolled(), before) << "a tap on the selected tab moves nothing";
}

TEST(KeyboardOnScreens, ReturnOrSpaceOnStakeReportsOnceThenEscapeClosesTheNoticeAndTheSheet) {
  for (const char* key : {"Return", "Space"}) {
    SCOPED_TRACE(key);
    ScreenHarness app("Staking", "0xCAFE");
    ASSERT_TRUE(tabTo(app.driver, "Stake ORVIX"));
    app.driver.key(key);
    const std::vector<nlohmann::json> events = app.postedEvents();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const nlohmann::json& e) { return e["type"] == "stake_started"; }),
              1);
    Presented shown = presented(app.driver);
    ASSERT_TRUE(shown.alert);
    expectLegalNotice(shown.alert, "stake");
    EXPECT_TRUE(shown.walletSheet);

    // Only the alert takes focus now: its one button, again and again.
    for (int i = 0; i < 2; ++i) {
      app.driver.key("Tab");
      EXPECT_EQ(focusedName(app.driver), "OK");
    }
    app.driver.key("Escape");
    shown = presented(app.driver);
    EXPECT_FALSE(shown.alert) << "Escape pressed the alert's button";
    EXPECT_TRUE(shown.walletSheet) << "one Escape closes one layer";
    app.driver.key("Escape");
    EXPECT_EQ(presented(app.driver).layers, std::vector<ui::Layer::Kind>{ui::Layer::Kind::content});
  }
}

TEST(KeyboardOnScreens, ReturnInTheStakingFieldEndsEditingAndKeepsTheAmount) {
  ScreenHarness app("Staking", "");
  ASSERT_TRUE(tabTo(app.driver, "ORVIX amount"));
  EXPECT_TRUE(app.driver.services().textInputActive);
  app.driver.runtime().key(ui::Key::selectAll);
  app.driver.runtime().textInput("42");
  app.driver.key("Return");
  EXPECT_EQ(focusedName(app.driver), "");
  EXPECT_FALSE(app.driver.services().textInputActive);
  EXPECT_EQ(presented(app.driver).layers.size(), 1u) << "Return in a field presses nothing";
  bool seen = false;
  for (const ui::TreeNode& node : app.driver.topLayer().nodes) {
    if (node.kind == "field" && node.placeholder == "ORVIX amount") {
      EXPECT_EQ(node.text, "42");
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace orvix::testing
