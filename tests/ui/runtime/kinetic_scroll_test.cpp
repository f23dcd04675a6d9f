#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

using std::chrono::milliseconds;

// The platform's fling, written out: speed keeps 0.998 of itself per millisecond, so a fling
// released at v points per second travels v/1000 · (1 − 0.998^t)/(−ln 0.998) in t ms.
double modelTravel(double velocity, double ms) {
  const double decay = -std::log(0.998);
  return velocity / 1000 * (1 - std::pow(0.998, ms)) / decay;
}

constexpr double rowHeight = 40;
constexpr int rowCount = 200;
constexpr double contentHeight = rowHeight * rowCount;
constexpr double window = 844;
constexpr double limit = contentHeight - window;

// A column of 200 buttons 40 points tall filling the window, counting the taps each gets. With
// `lazy`, rows are built only near the visible part.
struct Column {
  std::shared_ptr<std::vector<int>> taps = std::make_shared<std::vector<int>>(rowCount, 0);
  bool lazy = false;
  View body() const {
    auto row = [taps = taps](size_t i) {
      return Button("Row " + std::to_string(i), [taps, i] { ++(*taps)[i]; })
          .frame(FrameSize{.height = rowHeight})
          .frame(FrameLimits{.maxWidth = infinity});
    };
    if (lazy) {
      return ScrollView(LazyVStack(HorizontalAlignment::leading, 0, rowCount, row));
    }
    std::vector<View> rows;
    for (size_t i = 0; i < rowCount; ++i) rows.push_back(row(i));
    return ScrollView(VStack(HorizontalAlignment::leading, 0, std::move(rows)));
  }
};

class KineticScroll : public ::testing::Test {
 protected:
  explicit KineticScroll(bool lazy = false) : driver(Column{taps, lazy}) {
    driver.host().animate();
    driver.host().frame();
  }

  // The scroll offset, read from where the first built row's label stands (centred in its row).
  double offset() {
    for (const TreeNode& node : driver.topLayer().nodes) {
      if (node.text && node.text->starts_with("Row ")) {
        const int index = std::stoi(node.text->substr(4));
        return index * rowHeight + rowHeight / 2 - node.frame.midY();
      }
    }
    ADD_FAILURE() << "no row is built";
    return 0;
  }

  AnimationClock::TimePoint now() const { return clockTime; }
  void advance(milliseconds by) {
    clockTime += by;
    driver.host().advance(by);
  }

  // A finger drag at x = 200 from `fromY`, moving `speed` points per second (negative: up) for
  // `ms` in 10 ms steps, then lifting where it is: the runtime reads the speed from those moves.
  void flick(double fromY, double speed, int ms = 100) {
    Runtime& runtime = driver.runtime();
    runtime.pointerDown({200, fromY}, now());
    double y = fromY;
    for (int t = 10; t <= ms; t += 10) {
      advance(milliseconds(10));
      y += speed / 100;
      runtime.pointerMoved({200, y}, now());
    }
    runtime.pointerUp({200, y}, now());
    driver.host().frame();
  }

  // Declared before the driver, which is built with them.
  std::shared_ptr<std::vector<int>> taps = std::make_shared<std::vector<int>>(rowCount, 0);
  AnimationClock::TimePoint clockTime{};
  TestDriver driver;
};

TEST_F(KineticScroll, AFlingTravelsAsFarAsTheDecelerationModelSays) {
  const struct {
    double fingerSpeed;  // points per second; negative pushes the content up (forwards)
    double startAt;      // the offset to start from, well away from both ends
  } cases[] = {{-300, 1000}, {-1000, 1000}, {-2500, 1000}, {1500, 6000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fingerSpeed);
    driver.runtime().scrollWheel({200, 400}, 0, c.startAt - offset());
    driver.host().frame();
    ASSERT_DOUBLE_EQ(offset(), c.startAt);
    flick(700, c.fingerSpeed);
    const double released = offset();
    // The drag itself follows the finger once it has moved past the slop.
    EXPECT_NEAR(released - c.startAt, -c.fingerSpeed * 0.1, 8);
    ASSERT_TRUE(driver.runtime().isAnimating()) << "the list flings on";

    const double velocity = -c.fingerSpeed;
    advance(milliseconds(200));
    EXPECT_NEAR(offset() - released, modelTravel(velocity, 200),
                std::abs(modelTravel(velocity, 200)) * 0.02 + 0.5);
    advance(milliseconds(20000));
    EXPECT_FALSE(driver.runtime().isAnimating());
    EXPECT_NEAR(offset() - released, velocity * 0.4995, std::abs(velocity) * 0.4995 * 0.02 + 0.5);
  }
}

TEST_F(KineticScroll, AFingerThatRestsBeforeLiftingDoesNotFling) {
  Runtime& runtime = driver.runtime();
  runtime.pointerDown({200, 700}, now());
  advance(milliseconds(10));
  runtime.pointerMoved({200, 500}, now());
  advance(milliseconds(150));
  runtime.pointerUp({200, 500}, now());
  advance(milliseconds(1000));
  EXPECT_DOUBLE_EQ(offset(), 200);
}

TEST_F(KineticScroll, ACancelledTouchNeitherTapsNorFlings) {
  Runtime& runtime = driver.runtime();
  // A finger resting on a row when the system takes it: the row is not tapped.
  runtime.pointerDown({200, 20}, now());
  advance(milliseconds(50));
  runtime.pointerCancel();
  driver.host().frame();
  EXPECT_EQ((*taps)[0], 0);

  // A fast drag taken midway: the list stays where the finger left it, without flinging on.
  runtime.pointerDown({200, 700}, now());
  double y = 700;
  for (int t = 10; t <= 100; t += 10) {
    advance(milliseconds(10));
    y -= 25;  // 2500 points per second
    runtime.pointerMoved({200, y}, now());
  }
  runtime.pointerCancel();
  driver.host().frame();
  const double left = offset();
  EXPECT_GT(left, 200) << "the drag itself moved the list";
  advance(milliseconds(1000));
  EXPECT_DOUBLE_EQ(offset(), left) << "no fling";

  // The next touch is a touch of its own: a tap taps.
  const double rowY = std::ceil(left / rowHeight) * rowHeight - left + rowHeight / 2;
  runtime.pointerDown({200, rowY}, now());
  runtime.pointerUp({200, rowY}, now());
  driver.host().frame();
  EXPECT_EQ((*taps)[static_cast<size_t>(std::ceil(left / rowHeight))], 1);
}

TEST_F(KineticScroll, AFlingIntoAnEndStretchesPastItAndSpringsBackExactlyToIt) {
  const struct {
    const char* end;
    double startAt;
    double fingerSpeed;
    double edge;
  } cases[] = {{"top", 300, 3000, 0}, {"bottom", limit - 300, -3000, limit}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    driver.runtime().scrollWheel({200, 400}, 0, c.startAt - offset());
    driver.host().frame();
    flick(400, c.fingerSpeed);
    double furthest = 0;
    for (int t = 0; t < 1500; t += 10) {
      advance(milliseconds(10));
      const double past = c.edge == 0 ? -offset() : offset() - limit;
      furthest = std::max(furthest, past);
    }
    EXPECT_GT(furthest, 5) << "the content overshoots the end";
    EXPECT_LT(furthest, window / 2) << "and the rubber band holds it";
    EXPECT_FALSE(driver.runtime().isAnimating());
    EXPECT_EQ(offset(), c.edge) << "it rests exactly at the end";
  }
}

TEST_F(KineticScroll, PullingPastAnEndResistsAndLettingGoSpringsBack) {
  const struct {
    const char* end;
    double startAt;
    double pull;  // finger travel past the end, downwards positive
  } cases[] = {{"top", 0, 200}, {"bottom", limit, -200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    driver.runtime().scrollWheel({200, 400}, 0, c.startAt - offset());
    driver.host().frame();
    Runtime& runtime = driver.runtime();
    runtime.pointerDown({200, 400}, now());
    // Past the slop, then a slow pull (no fling) to 200 points past the end.
    for (int step = 1; step <= 10; ++step) {
      advance(milliseconds(50));
      runtime.pointerMoved({200, 400 + c.pull * step / 10}, now());
    }
    driver.host().frame();
    const double stretch = std::abs(offset() - c.startAt);
    EXPECT_GT(stretch, 60) << "the content follows part of the way";
    EXPECT_LT(stretch, 120) << "but resists: about half the pull at first, less further out";

    advance(milliseconds(200));
    runtime.pointerUp({200, 400 + c.pull}, now());
    driver.host().frame();
    ASSERT_TRUE(runtime.isAnimating());
    advance(milliseconds(250));
    EXPECT_LT(std::abs(offset() - c.startAt), stretch / 2) << "on its way back";
    advance(milliseconds(250));
    EXPECT_FALSE(runtime.isAnimating());
    EXPECT_EQ(offset(), c.startAt);

    // Pushing back from the stretch scrolls again at once, with no slack left over.
    runtime.pointerDown({200, 400}, now());
    advance(milliseconds(100));
    runtime.pointerMoved({200, 400 + c.pull / 2}, now());
    advance(milliseconds(100));
    runtime.pointerMoved({200, 400 - c.pull / 4}, now());
    advance(milliseconds(200));
    runtime.pointerUp({200, 400 - c.pull / 4}, now());
    advance(milliseconds(600));
    EXPECT_DOUBLE_EQ(offset(), c.startAt + c.pull / 4) << "back from the stretch, then 50 more";
  }
}

TEST_F(KineticScroll, ATapDuringAFlingStopsItAndPressesNothing) {
  flick(700, -2000);
  advance(milliseconds(100));
  const double caught = offset();
  ASSERT_TRUE(driver.runtime().isAnimating());

  // On a label, so an uncaught tap would press it.
  const double label = std::floor((caught + 420) / rowHeight) * rowHeight + rowHeight / 2 - caught;
  driver.tapAt({200, label});
  advance(milliseconds(1000));
  EXPECT_DOUBLE_EQ(offset(), caught) << "the list stays where the finger stopped it";
  for (int count : *taps) ASSERT_EQ(count, 0) << "the tap only stopped the list";

  // Labels are the buttons; tap the middle of the one nearest y = 420.
  const int row = static_cast<int>((caught + 420) / rowHeight);
  driver.tapAt({200, row * rowHeight + rowHeight / 2 - caught});
  EXPECT_EQ((*taps)[static_cast<size_t>(row)], 1) << "a tap on a list at rest presses the row";
}

TEST_F(KineticScroll, AWheelMovesDirectlyWithoutFlingAndStopsAFling) {
  Runtime& runtime = driver.runtime();
  runtime.scrollWheel({200, 400}, 0, 120);
  driver.host().frame();
  EXPECT_FALSE(runtime.isAnimating());
  EXPECT_EQ(runtime.nextFrameTime(), std::nullopt) << "nothing left to draw";
  EXPECT_DOUBLE_EQ(offset(), 120);
  runtime.scrollWheel({200, 400}, 0, -500);
  driver.host().frame();
  EXPECT_DOUBLE_EQ(offset(), 0) << "a wheel never stretches past an end";

  flick(700, -2000);
  runtime.scrollWheel({200, 400}, 0, 40);
  const double after = offset();
  advance(milliseconds(500));
  EXPECT_DOUBLE_EQ(offset(), after);
}

TEST_F(KineticScroll, WithoutAnAnimationClockAFlingEndsWhereItWouldHaveComeToRest) {
  TestDriver still(Column{});
  still.host().frame();
  Runtime& runtime = still.runtime();
  AnimationClock::TimePoint at{};
  runtime.pointerDown({200, 700}, at);
  for (int step = 1; step <= 10; ++step) {
    at += milliseconds(10);
    runtime.pointerMoved({200, 700 - 10.0 * step}, at);  // 1000 points per second up
  }
  runtime.pointerUp({200, 600}, at);
  still.host().frame();
  EXPECT_FALSE(runtime.isAnimating());
  const TreeNode first = *still.find("Row 0");
  EXPECT_NEAR(rowHeight / 2 - first.frame.midY(), 100 + 1000 * 0.4995, 1000 * 0.4995 * 0.02);
}

class LazyKineticScroll : public KineticScroll {
 protected:
  LazyKineticScroll() : KineticScroll(true) {}
};

TEST_F(LazyKineticScroll, RowsAreBuiltAsAFlingBringsThemIntoView) {
  flick(700, -8000);
  for (int t = 0; t < 6000; t += 16) {
    advance(milliseconds(16));
    // Every frame of the fling shows rows across the whole window. A row reaches half its
    // height either side of its label's middle.
    double top = infinity;
    double bottom = -infinity;
    for (const TreeNode& node : driver.topLayer().nodes) {
      if (!node.text || !node.text->starts_with("Row ")) continue;
      top = std::min(top, node.frame.midY() - rowHeight / 2);
      bottom = std::max(bottom, node.frame.midY() + rowHeight / 2);
    }
    ASSERT_LE(top, 0) << "at " << t << " ms";
    ASSERT_GE(bottom, window) << "at " << t << " ms";
  }
  EXPECT_FALSE(driver.runtime().isAnimating());
  EXPECT_GT(offset(), 3000) << "the fling went far down the list";
}

}  // namespace
}  // namespace ui
