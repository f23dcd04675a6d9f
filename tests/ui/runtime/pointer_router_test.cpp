/*
 * Drives PointerRouter directly, without a runtime or views, through its down, move and up calls,
 * and checks what it decides at each step. Each case builds a fresh RouterFixture, so no press,
 * mode or repaint count carries over between cases. The fixture's callback counts how often the
 * router asks to be drawn. Its two lookup functions stand in for finding the scroll view behind an
 * identity: one finds none, and the other maps only the list identity to a vertical fake. Times
 * are passed as std::nullopt, except where a ManualAnimationClock drives the press fade.
 */
#include "ui/runtime/pointer_router.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>

#include "ui/core/system_metrics.h"

namespace ui {
namespace {

using std::chrono::milliseconds;

// A scroll view that can move one way along its axis.
class FakeScrollable final : public Scrollable {
 public:
  explicit FakeScrollable(bool vertical) : vertical_(vertical) {}
  // Only the axis test matters here: a vertical fake accepts any translation whose y is nonzero,
  // and every other override does nothing or returns an empty value, so no scrolling ever happens.
  bool canScroll(Point translation) const override {
    return vertical_ ? translation.y != 0 : translation.x != 0;
  }
  Point deltaToReveal(const Rect&) const override { return {}; }
  void scrollBy(Point) override {}
  void dragBy(Point) override {}
  ScrollTravel travel() const override { return {}; }
  void moveTo(double, double) override {}

 private:
  bool vertical_;
};

// Three distinct children of the root, so a release can be checked against the control it went
// down on (A), another control (B) and the scroll view.
const Identity buttonA = Identity{}.child("a");
const Identity buttonB = Identity{}.child("b");
const Identity list = Identity{}.child("list");

struct RouterFixture {
  int repaints = 0;
  PointerRouter router{[this] { ++repaints; }};
  FakeScrollable vertical{true};
  std::function<Scrollable*(Identity)> noScroll = [](Identity) -> Scrollable* { return nullptr; };
  std::function<Scrollable*(Identity)> verticalList = [this](Identity id) -> Scrollable* {
    return id == list ? &vertical : nullptr;
  };
};

// A tap activates only where the finger went down and came up on the same control, and only
// while it stayed within the drag slop.
TEST(PointerRouter, AReleaseTapsOnlyThePressedControlWithinTheSlop) {
  struct Case {
    const char* name;
    Point to;                     // where the finger lifts; it went down at (100, 100) on button A
    std::optional<Identity> hit;  // what lies under it there
    bool taps;
  };
  const Case cases[] = {
      {"still, on A", {100, 100}, buttonA, true},
      {"moved within the slop, on A", {104, 105}, buttonA, true},
      {"moved within the slop, onto B", {104, 105}, buttonB, false},
      {"moved within the slop, onto nothing", {104, 105}, std::nullopt, false},
      {"moved past the slop, back on A", {100, 120}, buttonA, false},
  };
  for (const Case& c : cases) {
    RouterFixture f;
    // Every case presses button A at (100, 100); (104, 105) lies about 6.4 points away and (100,
    // 120) 20 points away, which the case names place inside and past the slop.
    f.router.down({100, 100}, std::nullopt, {.hit = buttonA});
    EXPECT_TRUE(f.router.isPressed(buttonA)) << c.name;
    f.router.move(c.to, std::nullopt, f.noScroll, false);
    const auto release = f.router.up(std::nullopt);
    ASSERT_TRUE(release) << c.name;
    // taps is asked about what lies under the lifted finger, so the same release taps for A but
    // not for B or for nothing.
    EXPECT_EQ(release->taps(c.hit), c.taps) << c.name;
    EXPECT_FALSE(f.router.isPressed(buttonA)) << c.name;
    EXPECT_FALSE(f.router.isDown()) << c.name;
  }
}

// Past the slop a drag is decided once: the scroll view under the finger when it can move that
// way, else the sheet when the drag is vertical; the press lets go either way.
TEST(PointerRouter, ADragPastTheSlopDecidesOnceWhatItMoves) {
  struct Case {
    const char* name;
    LayerKind layer;
    bool overList;
    Point to;
    PointerMode mode;
  };
  const Case cases[] = {
      {"within the slop nothing is decided",
       LayerKind::content,
       true,
       {100, 106},
       PointerMode::undecided},
      {"a vertical drag on a list scrolls it",
       LayerKind::content,
       true,
       {100, 130},
       PointerMode::scroll},
      {"on a sheet, a list that can scroll wins",
       LayerKind::sheet,
       true,
       {100, 130},
       PointerMode::scroll},
      {"on a sheet away from lists, it drags the sheet",
       LayerKind::sheet,
       false,
       {100, 130},
       PointerMode::sheetDrag},
      {"a sideways drag does not drag a sheet",
       LayerKind::sheet,
       false,
       {130, 100},
       PointerMode::undecided},
      {"a sideways drag on a vertical list still scrolls it",
       LayerKind::content,
       true,
       {130, 100},
       PointerMode::scroll},
  };
  for (const Case& c : cases) {
    RouterFixture f;
    f.router.down({100, 100}, std::nullopt,
                  {.layer = c.layer,
                   .scrollView = c.overList ? std::optional(list) : std::nullopt,
                   .hit = buttonA});
    const PointerRouter::Move move = f.router.move(c.to, std::nullopt, f.verticalList, false);
    EXPECT_EQ(move.mode, c.mode) << c.name;
    // A case counts as decided when it chose a mode or moved past metrics::dragSlop; the sideways
    // sheet drag to (130, 100), 30 points out, stays undecided yet still lets go of the press.
    const bool decided = c.mode != PointerMode::undecided ||
                         std::hypot(c.to.x - 100, c.to.y - 100) > metrics::dragSlop;
    EXPECT_EQ(f.router.isPressed(buttonA), !decided) << c.name;
    // Once decided, it stays so, even back where it started.
    EXPECT_EQ(f.router.move({100, 100}, std::nullopt, f.verticalList, false).mode, c.mode)
        << c.name;
  }
}

TEST(PointerRouter, ADraggedSheetFollowsTheFingerDownAndGivesLittleElsewhere) {
  struct Case {
    double dy;
    bool resists;
    double drag;
  };
  // Downward drags without resistance follow the finger one to one; upward pulls of 100 and 64
  // give −10 and −8, the square root of the distance, and a resisted downward 100 gives 10 scaled
  // by metrics::resistedDragGain.
  const Case cases[] = {
      {100, false, 100},
      {-100, false, -10},
      {100, true, 10 * metrics::resistedDragGain},
      {-64, true, -8},
  };
  for (const Case& c : cases) {
    RouterFixture f;
    f.router.down({100, 300}, std::nullopt, {.layer = LayerKind::sheet});
    const auto move = f.router.move({100, 300 + c.dy}, std::nullopt, f.noScroll, c.resists);
    EXPECT_EQ(move.mode, PointerMode::sheetDrag) << c.dy;
    EXPECT_DOUBLE_EQ(move.sheetDrag, c.drag) << c.dy << (c.resists ? " resisting" : "");
  }
}

TEST(PointerRouter, ATouchThatCatchesAMovingListOrLandsOutsidePressesNothing) {
  RouterFixture f;
  // The down reports the list both under the finger and caught, so it stops a moving list instead
  // of pressing A: with no highlight there is no repaint, and the release carries the caught list.
  f.router.down({100, 100}, std::nullopt, {.scrollView = list, .caught = list, .hit = buttonA});
  EXPECT_FALSE(f.router.isPressed(buttonA));
  EXPECT_EQ(f.repaints, 0);
  auto release = f.router.up(std::nullopt);
  ASSERT_TRUE(release);
  EXPECT_EQ(release->caught, list);
  EXPECT_FALSE(release->taps(buttonA));

  // insideLayer false means the touch landed off the sheet, so the mode is outside from the start
  // and a later 100-point move does not change it.
  f.router.down({100, 100}, std::nullopt, {.layer = LayerKind::sheet, .insideLayer = false});
  EXPECT_EQ(f.router.mode(), PointerMode::outside);
  f.router.move({100, 200}, std::nullopt, f.noScroll, false);
  release = f.router.up(std::nullopt);
  ASSERT_TRUE(release);
  EXPECT_EQ(release->mode, PointerMode::outside) << "a touch outside never turns into a drag";
  EXPECT_FALSE(f.router.up(std::nullopt)) << "no finger is down";
}

TEST(PointerRouter, AReleasedPressFadesOnTheClockAndRepaintsAsItGoes) {
  RouterFixture f;
  ManualAnimationClock clock;
  f.router.setAnimationClock(&clock);
  // With a clock, the highlight is 1 on the pressed control and 0 elsewhere, and down and up each
  // ask for exactly one repaint.
  f.router.down({100, 100}, clock.now(), {.hit = buttonA});
  EXPECT_EQ(f.router.pressHighlight(buttonA), 1);
  EXPECT_EQ(f.router.pressHighlight(buttonB), 0);
  EXPECT_EQ(f.repaints, 1);
  f.router.up(clock.now());
  EXPECT_EQ(f.repaints, 2);
  EXPECT_TRUE(f.router.isFading());
  // Halfway through metrics::pressReleaseFadeMilliseconds the highlight lies strictly between 0
  // and 1, and advance reports a change.
  clock.advance(milliseconds(metrics::pressReleaseFadeMilliseconds / 2));
  const double half = f.router.pressHighlight(buttonA);
  EXPECT_GT(half, 0);
  EXPECT_LT(half, 1);
  EXPECT_TRUE(f.router.advance(clock.now()));
  // Advancing past the end returns true once more, so the fully faded state is drawn, then false
  // once nothing is fading.
  clock.advance(milliseconds(metrics::pressReleaseFadeMilliseconds));
  EXPECT_TRUE(f.router.advance(clock.now())) << "the last step of the fade is drawn";
  EXPECT_FALSE(f.router.isFading());
  EXPECT_FALSE(f.router.advance(clock.now()));
  // Without a clock a press ends at once.
  f.router.setAnimationClock(nullptr);
  f.router.down({100, 100}, std::nullopt, {.hit = buttonA});
  f.router.up(std::nullopt);
  EXPECT_FALSE(f.router.isFading());
  EXPECT_EQ(f.router.pressHighlight(buttonA), 0);
}

}  // namespace
}  // namespace ui
