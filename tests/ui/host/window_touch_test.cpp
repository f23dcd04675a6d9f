// Fingers on the native Wayland window through wl_touch, as a phone's touch screen gives them: no
// compositor here injects touches, so a compositor of the test's own with a touch-screen seat
// sends them (wayland_test_compositor.h). Covered: a finger lifted where it went down taps the
// view under it, one that moves scrolls the list it started on, and a cancel (the compositor taking
// the touches for a gesture of its own) taps nothing and lets every finger go, so the next touch
// counts. It needs no display: the window opens on that compositor wherever the test runs.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "test_compositor_fixture.h"
#include "ui/ui.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Two buttons that count their taps above a list long enough to scroll.
struct TouchPage {
  State<int> taps{0};
  State<int> others{0};
  View body() const {
    std::vector<View> rows{Button("Tap", [this] { taps.set(taps.get() + 1); }),
                           Button("Other", [this] { others.set(others.get() + 1); }),
                           Text("Taps " + std::to_string(taps.get())),
                           Text("Others " + std::to_string(others.get()))};
    for (int i = 0; i < 40; ++i) rows.push_back(Text("Row " + std::to_string(i)));
    return ScrollView(VStack(HorizontalAlignment::leading, 12, std::move(rows)).padding(20));
  }
};

class WaylandTouchScreenTest : public testing::TestCompositorFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(TouchPage{})); }

  Point middleOf(std::string_view text) {
    const std::optional<TreeNode> found = node(text);
    EXPECT_TRUE(found) << text;
    return found ? Point{found->frame.midX(), found->frame.midY()} : Point{};
  }
};

TEST_F(WaylandTouchScreenTest, AFingerLiftedWhereItWentDownTapsAndOneThatMovesScrolls) {
  compositor_->down(7, middleOf("Tap"));
  host_->runFor(20ms);
  compositor_->up(7);
  EXPECT_TRUE(pumpUntil([&] { return node("Taps 1").has_value(); })) << "the tap";

  // Up the screen by 200 points, from a row, in steps.
  const double top = node("Row 0")->frame.y();
  Point at = middleOf("Row 12");
  compositor_->down(8, at);
  for (int step = 0; step < 10; ++step) {
    host_->runFor(10ms);
    at.y -= 20;
    compositor_->motion(8, at);
  }
  // The list follows the finger while it is down, not only once it lifts.
  EXPECT_TRUE(pumpUntil([&] { return node("Row 0")->frame.y() < top - 150; }))
      << "the list followed the finger only to " << node("Row 0")->frame.y() << " from " << top;
  compositor_->up(8);
  ASSERT_TRUE(pumpUntil([&] { return !host_->runtime().isAnimating(); }));
  EXPECT_TRUE(node("Taps 1").has_value()) << "a drag taps nothing";
}

TEST_F(WaylandTouchScreenTest, ACancelTapsNothingAndLetsEveryFingerGoSoTheNextTouchCounts) {
  // A finger rests on a button, then the compositor takes it for a gesture of its own.
  compositor_->down(1, middleOf("Tap"));
  host_->runFor(50ms);
  compositor_->cancel();
  host_->runFor(300ms);
  EXPECT_TRUE(node("Taps 0").has_value()) << "the button under the taken finger was tapped";
  // One finger at a time counts: a finger left down would make this tap nothing.
  compositor_->down(2, middleOf("Other"));
  host_->runFor(20ms);
  compositor_->up(2);
  EXPECT_TRUE(pumpUntil([&] { return node("Others 1").has_value(); }));
  // The cancelled id may come again for a new touch.
  compositor_->down(1, middleOf("Other"));
  host_->runFor(20ms);
  compositor_->up(1);
  EXPECT_TRUE(pumpUntil([&] { return node("Others 2").has_value(); }));
}

}  // namespace
}  // namespace ui
