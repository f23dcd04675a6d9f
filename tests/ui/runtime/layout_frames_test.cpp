#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

using std::chrono::milliseconds;

// A tall list in a scroll view, and a button that presents a sheet that may be dragged.
struct ScrollPage {
  bool lazy = false;
  State<bool> sheetShown{false};
  View body() const {
    auto row = [](size_t i) {
      return Text("Line " + std::to_string(i))
          .frame(FrameSize{.height = 40})
          .frame(FrameLimits{.maxWidth = infinity});
    };
    View list;
    if (lazy) {
      list = ScrollView(LazyVStack(HorizontalAlignment::leading, 0, 400, row));
    } else {
      std::vector<View> rows;
      for (size_t i = 0; i < 120; ++i) rows.push_back(row(i));
      list = ScrollView(VStack(HorizontalAlignment::leading, 0, std::move(rows)));
    }
    return VStack(
               {Button("Show sheet", [s = sheetShown.binding()] { s.set(true); }), std::move(list)})
        .sheet(sheetShown.binding(), [] {
          return VStack({Text("Sheet body"), Spacer()});
        });
  }
};

double lineTop(TestDriver& driver, const std::string& text) {
  const auto node = driver.find(text);
  if (!node) {
    ADD_FAILURE() << "no " << text;
    return 0;
  }
  return node->frame.minY();
}

// Moving what is already built (a wheel step, a drag of the list, the frames of a fling, a dragged
// sheet) lays the tree out again and draws it without rebuilding the views.
TEST(LayoutFrames, ScrollsFlingsAndSheetDragsMoveWithoutRebuilding) {
  TestDriver driver{ScrollPage{}};
  driver.host().animate();
  driver.settle();
  Runtime& runtime = driver.runtime();
  const int builds = runtime.buildCount();
  const double start = lineTop(driver, "Line 5");

  runtime.scrollWheel({195, 400}, 0, 30);
  EXPECT_TRUE(runtime.needsFrame());
  EXPECT_TRUE(driver.host().frame());
  EXPECT_DOUBLE_EQ(lineTop(driver, "Line 5"), start - 30);

  // A drag that flings the list on.
  AnimationClock::TimePoint at{};
  runtime.pointerDown({195, 600}, at);
  for (int step = 1; step <= 10; ++step) {
    at += milliseconds(10);
    runtime.pointerMoved({195, 600 - 10.0 * step}, at);
  }
  runtime.pointerUp({195, 500}, at);
  EXPECT_TRUE(driver.host().frame());
  const double released = lineTop(driver, "Line 5");
  EXPECT_LT(released, start - 30);
  ASSERT_TRUE(runtime.isAnimating());
  driver.host().advance(milliseconds(100));
  EXPECT_TRUE(driver.host().frame());
  EXPECT_LT(lineTop(driver, "Line 5"), released) << "the fling moves the list on";
  driver.host().advance(std::chrono::seconds(5));
  driver.host().frame();
  EXPECT_FALSE(runtime.isAnimating());
  EXPECT_EQ(runtime.buildCount(), builds);

  // Presenting the sheet rebuilds; dragging it only moves it.
  driver.tap("Show sheet");
  driver.host().advance(std::chrono::seconds(1));
  driver.settle();
  const int presented = runtime.buildCount();
  EXPECT_GT(presented, builds);
  const double sheetTop = runtime.layers().back().frame.y();
  runtime.pointerDown({195, sheetTop + 100});
  runtime.pointerMoved({195, sheetTop + 160});
  EXPECT_TRUE(driver.host().frame());
  EXPECT_DOUBLE_EQ(runtime.layers().back().frame.y(), sheetTop + 60);
  EXPECT_EQ(runtime.buildCount(), presented);
}

// A lazy list scrolled past the rows it built asks for a rebuild as it is laid out: the rows that
// came into view are built in the same frame.
TEST(LayoutFrames, ALazyListRebuildsOnlyWhenRowsComeIntoViewThatItDidNotBuild) {
  TestDriver driver{ScrollPage{.lazy = true}};
  driver.settle();
  Runtime& runtime = driver.runtime();
  const int builds = runtime.buildCount();
  runtime.scrollWheel({195, 400}, 0, 10);
  driver.host().frame();
  EXPECT_EQ(runtime.buildCount(), builds) << "the rows in view were built already";
  runtime.scrollWheel({195, 400}, 0, 4000);
  driver.host().frame();
  EXPECT_GT(runtime.buildCount(), builds);
  // Line 100 starts 4000 points down the list; the list starts below the button.
  const auto line = driver.find("Line 100");
  ASSERT_TRUE(line.has_value()) << "the rows now in view are built in the same frame";
  EXPECT_LT(line->frame.minY(), 844);
}

}  // namespace
}  // namespace ui
