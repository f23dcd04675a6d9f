#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "layout_test_support.h"
#include "ui/layout/scroll_element.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

using testing::frames;

constexpr Size window{390, 844};
constexpr double spacing = 10;

// Row i: a labelled bar whose height repeats 40, 90, 60 points.
double rowHeight(size_t i) {
  const double heights[] = {40, 90, 60};
  return heights[i % 3];
}

View row(size_t i) {
  return Text("Row " + std::to_string(i))
      .frame(FrameLimits{.maxWidth = infinity})
      .frame(FrameSize{.height = rowHeight(i)})
      .background(Fill(Color::rgb(0.2, 0.4, 0.6)));
}

View lazyList(size_t count) {
  return ScrollView(VStack(HorizontalAlignment::leading, spacing,
                           {Text("Title").frame(FrameSize{.height = 50}),
                            LazyVStack(HorizontalAlignment::leading, spacing, count, row)}));
}

View eagerList(size_t count) {
  std::vector<View> rows;
  for (size_t i = 0; i < count; ++i) rows.push_back(row(i));
  return ScrollView(VStack(HorizontalAlignment::leading, spacing,
                           {Text("Title").frame(FrameSize{.height = 50}),
                            VStack(HorizontalAlignment::leading, spacing, std::move(rows))}));
}

// A built row as drawn: its label and the frame of its bar.
struct BuiltRow {
  size_t index;
  Rect frame;
};

std::vector<BuiltRow> builtRows(TestDriver& driver) {
  std::vector<BuiltRow> found;
  const std::vector<TreeLayer> layers = driver.tree();
  const std::vector<TreeNode>& nodes = layers.front().nodes;
  for (size_t i = 1; i < nodes.size(); ++i) {
    if (nodes[i].kind != "text" || !nodes[i].text->starts_with("Row ")) continue;
    found.push_back({std::stoul(nodes[i].text->substr(4)), nodes[i - 1].frame});
  }
  return found;
}

ScrollElement& scrollView(TestDriver& driver) {
  driver.host().frame();
  return *ScrollElement::innermostAt(*driver.runtime().layers().front().root, {195, 400});
}

TEST(LazyVStack, PlacesTheRowsItBuildsWhereAVStackWould) {
  TestDriver lazy(lazyList(40), window);
  TestDriver eager(eagerList(40), window);
  const std::vector<BuiltRow> built = builtRows(lazy);
  const std::vector<BuiltRow> all = builtRows(eager);
  ASSERT_EQ(all.size(), 40u);
  ASSERT_FALSE(built.empty());
  ASSERT_LT(built.size(), all.size()) << "rows far below the window are not built";
  for (size_t k = 0; k < built.size(); ++k) {
    EXPECT_EQ(built[k].index, k);
    EXPECT_EQ(built[k].frame, all[k].frame) << "row " << k;
  }
  EXPECT_GE(built.back().frame.maxY(), window.height) << "the window is filled";
}

TEST(LazyVStack, TheFirstFrameShowsWhatEveryLaterFrameShows) {
  TestDriver driver(lazyList(10000), window);
  const std::vector<BuiltRow> first = builtRows(driver);
  driver.runtime().invalidate();
  const std::vector<BuiltRow> later = builtRows(driver);
  ASSERT_EQ(first.size(), later.size());
  for (size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(first[k].index, later[k].index);
    EXPECT_EQ(first[k].frame, later[k].frame);
  }
}

TEST(LazyVStack, BuildsOnlyAroundTheWindowButScrollsAsFarAsTheWholeList) {
  const auto bars = [](size_t i) {
    return Text("Row " + std::to_string(i))
        .frame(FrameSize{.height = 50})
        .background(Fill(Color::black()));
  };
  TestDriver driver(ScrollView(LazyVStack(HorizontalAlignment::leading, spacing, 10000, bars)),
                    window);
  EXPECT_LT(builtRows(driver).size(), 40u);
  EXPECT_EQ(scrollView(driver).contentSize().height, 10000 * 50 + 9999 * spacing);

  driver.runtime().scrollWheel({195, 400}, 0, 1e9);
  const std::vector<BuiltRow> end = builtRows(driver);
  ASSERT_FALSE(end.empty());
  EXPECT_EQ(end.back().index, 9999u);
  EXPECT_EQ(end.back().frame.maxY(), window.height) << "the last row ends at the window's bottom";
}

// After any scroll the window is covered by built rows, each where the rows above it put it:
// the build finds them by the scroll offset, or a second pass does when the jump surprised it.
class LazyVStackScroll : public ::testing::TestWithParam<double> {};

TEST_P(LazyVStackScroll, TheWindowIsAlwaysFilledWithTheRightRows) {
  TestDriver driver(lazyList(10000), window);
  driver.runtime().scrollWheel({195, 400}, 0, GetParam());
  const std::vector<BuiltRow> built = builtRows(driver);
  ASSERT_FALSE(built.empty());
  const double listTop = scrollView(driver).children().front()->frame().minY() + 50 + spacing;

  // Rows follow one another without gaps and cover the window.
  if (built.front().index > 0) {
    EXPECT_LE(built.front().frame.minY(), 1e-6);
  }
  EXPECT_GE(built.back().frame.maxY(), window.height - 1e-6);
  for (size_t k = 1; k < built.size(); ++k) {
    EXPECT_EQ(built[k].index, built[k - 1].index + 1);
    EXPECT_NEAR(built[k].frame.minY(), built[k - 1].frame.maxY() + spacing, 1e-6);
    EXPECT_EQ(built[k].frame.height(), rowHeight(built[k].index));
  }
  // The first built row stands where a fully laid-out list has it, to within the estimate of the
  // rows above it that were never laid out (their heights average out over the pattern).
  double y = listTop;
  for (size_t i = 0; i < built.front().index; ++i) y += rowHeight(i) + spacing;
  EXPECT_NEAR(built.front().frame.minY(), y, 90);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LazyVStackScroll,
                         ::testing::Values(40.0, 844.0, 5000.0, 250000.0, 1e9));

TEST(LazyVStack, AScrollOfSeveralWindowsIsBuiltInOnePass) {
  TestDriver driver(lazyList(10000), window);
  driver.runtime().scrollWheel({195, 400}, 0, 500);  // learn the heights near the top
  driver.host().frame();
  const int builds = driver.runtime().buildCount();
  driver.runtime().scrollWheel({195, 400}, 0, 5000);
  driver.host().frame();
  EXPECT_EQ(driver.runtime().buildCount() - builds, 1)
      << "the build reads the scroll offset and builds the rows that will be visible";
  EXPECT_FALSE(builtRows(driver).empty());
}

TEST(LazyVStack, AnEmptyListTakesNoRoomAndNoSpacing) {
  const std::vector<TreeNode> nodes = testing::laidOut(
      VStack(HorizontalAlignment::leading, 20,
             {testing::box(10, 10), LazyVStack(HorizontalAlignment::leading, 8, 0, row),
              testing::box(10, 10)}),
      window);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(frames(nodes)[1].minY(), 30);
}

// Rows are built with the rest of the frame, so they keep state and answer taps like any view.
struct CounterRow {
  size_t index;
  State<int> taps{0};
  View body() const {
    return Button("Row " + std::to_string(index) + ": " + std::to_string(taps.get()),
                  [this] { taps.set(taps.get() + 1); });
  }
};

TEST(LazyVStack, BuiltRowsKeepStateAndTakeTaps) {
  TestDriver driver(ScrollView(LazyVStack(HorizontalAlignment::leading, 0, 1000,
                                          [](size_t i) { return View(CounterRow{i}); })),
                    window);
  ASSERT_TRUE(driver.tap("Row 3: 0"));
  ASSERT_TRUE(driver.tap("Row 3: 1"));
  EXPECT_TRUE(driver.find("Row 3: 2"));
  EXPECT_TRUE(driver.find("Row 4: 0"));
}

}  // namespace
}  // namespace ui
