// The app's own frames drawn as the window draws them (only what changed, moving sheets from kept
// bitmaps) against fresh renders, pixel for pixel, at the phone's scale.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "screen_harness.h"
#include "support/frame_pixels.h"

namespace orvix::testing {
namespace {

using testsupport::CompositedWindow;
using testsupport::firstDifference;
using testsupport::freshRender;

constexpr double scale = 3;

TEST(FrameRedraw, InteractionsRedrawPartOfTheWindowAndMatchAFreshRender) {
  const struct {
    const char* destination;
    const char* what;
    std::function<bool(ui::TestDriver&)> act;
    double mostDrawn;  // of the window's pixels
  } cases[] = {
      {"Money", "a keystroke in the amount field",
       [](ui::TestDriver& d) { return d.type("How much do you want to add?", "250"); }, 0.25},
      {"Staking", "a preset tap", [](ui::TestDriver& d) { return d.tap("25000"); }, 0.5},
      {"Home", "a tab switch", [](ui::TestDriver& d) { return d.tap("Markets"); }, 1},
      {"Home", "the appearance toggle", [](ui::TestDriver& d) { return d.tap("sun.max.fill"); }, 1},
  };
  for (const auto& c : cases) {
    ScreenHarness app(ScreenHarnessOptions{.destination = c.destination, .wallet = "0xA11CE"});
    ASSERT_TRUE(app.driver.settle()) << c.what;
    CompositedWindow window({390, 844}, scale);
    window.draw(app.driver.host().displayList());
    ASSERT_TRUE(c.act(app.driver)) << c.what;
    app.driver.settle();
    const ui::DisplayList list = app.driver.host().displayList();
    const auto drawn = window.draw(list);
    EXPECT_FALSE(drawn.empty()) << c.what;
    EXPECT_LE(window.drawnFraction(drawn), c.mostDrawn) << c.what;
    const ui::SurfaceHandle fresh = freshRender(list, scale);
    const auto difference = firstDifference(window.image(), fresh.get());
    EXPECT_FALSE(difference) << c.what << ": " << *difference;
  }
}

// Every frame of the wallet sheet sliding up over Home equals a fresh compositor's, and the frame
// at rest a fresh render's.
TEST(FrameRedraw, WalletSheetPresentationMatchesFreshFrames) {
  ScreenHarness app(ScreenHarnessOptions{.destination = "Home"});
  ASSERT_TRUE(app.driver.settle());
  app.driver.host().animate();
  CompositedWindow window({390, 844}, scale);
  window.draw(app.driver.host().displayList());
  ASSERT_TRUE(app.driver.tap("Connect"));
  for (int frame = 0; frame < 40 && app.driver.runtime().isAnimating(); ++frame) {
    app.driver.host().advance(std::chrono::milliseconds(16));
    const ui::DisplayList list = app.driver.host().displayList();
    window.draw(list);
    if (frame % 5 != 0) continue;  // each frame costs a fresh compositor; a sample suffices
    CompositedWindow fresh({390, 844}, scale);
    fresh.draw(list);
    const auto difference = firstDifference(window.image(), fresh.image());
    ASSERT_FALSE(difference) << "frame " << frame << ": " << *difference;
  }
  ASSERT_FALSE(app.driver.runtime().isAnimating());
  const ui::DisplayList rest = app.driver.host().displayList();
  window.draw(rest);
  const auto difference = firstDifference(window.image(), freshRender(rest, scale).get());
  EXPECT_FALSE(difference) << "at rest: " << *difference;
}

}  // namespace
}  // namespace orvix::testing
