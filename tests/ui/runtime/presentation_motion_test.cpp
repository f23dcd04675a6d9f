/*
 * Checks how presented layers move on the runtime's animation clock: sheets and the share panel
 * slide along a spring, alerts fade and shrink, and a pressed button dims and fades back. Most
 * tests use a TestDriver whose host animates and step it with advance. They then read layer
 * frames, opacities and scales from tree and topLayer, or render the display list and sample
 * pixels. Expected positions come from spring, which writes the same curve out so any frame can be
 * checked. Tests on a host that does not animate check that everything completes at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/render/render_test_canvas.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

using std::chrono::milliseconds;
using testing::Pixel;
using testing::RenderCanvas;

// The presentation spring, written out: 1 − (1 + ωt)·e^(−ωt), a thousandth left at 0.5 s.
double spring(double seconds) {
  // From 0.5 s the curve is exactly 1, which is why a layer is asserted at rest and no longer
  // animating at 500 ms but still animating at 499.
  if (seconds >= 0.5) return 1;
  // ωt grows linearly with time; at 0.12 s spring gives about 0.649, so a sheet 422 tall has its
  // top near 844 − 274 = 570 at 120 ms.
  const double omegaT = 9.233413476451585 / 0.5 * seconds;
  return 1 - (1 + omegaT) * std::exp(-omegaT);
}

// Pure blue, so a pixel with blue 255 and red 0 is the sheet.
const Color sheetColour = Color::rgb(0, 0, 1);

// A screen that presents a half-height sheet and an alert.
struct MotionHost {
  State<bool> sheet{false};
  State<bool> raised{false};
  View body() const {
    std::optional<AlertContent> alert;
    // The alert exists only while raised is set, and its action clears raised, which is how
    // tapping OK starts the alert's exit.
    if (raised.get()) alert = AlertContent{"notice", "Heads up", "Something happened"};
    return VStack({Button("Open", [this] { sheet.set(true); }),
                   Button("Raise", [this] { raised.set(true); }), Spacer()})
        .sheet(sheet.binding(),
               [] {
                 return VStack({Text("Sheet body"), Spacer()})
                     .background(Rectangle().fill(Paint(sheetColour)))
                     .presentationDetents({SheetDetent::medium});
               })
        .alert(alert, [this] { raised.set(false); });
  }
};

std::vector<Layer::Kind> kinds(const std::vector<TreeLayer>& layers) {
  std::vector<Layer::Kind> result;
  for (const TreeLayer& layer : layers) result.push_back(layer.kind);
  return result;
}

// Renders a fresh 390 × 844 canvas at scale 1 on each call and truncates the point to whole
// pixels.
Pixel pixelAt(TestDriver& driver, Point point) {
  RenderCanvas canvas(390, 844);
  canvas.render(driver.host().displayList(), 1);
  return canvas.at(static_cast<int>(point.x), static_cast<int>(point.y));
}

class PresentationMotion : public ::testing::Test {
 protected:
  // Every fixture test runs with animation on, so presentations take frames instead of finishing
  // at once.
  PresentationMotion() { driver.host().animate(); }
  TestDriver driver{MotionHost{}};
};

TEST_F(PresentationMotion, SheetSlidesUpFromTheBottomEdgeAlongTheSpring) {
  ASSERT_TRUE(driver.tap("Open"));
  const double window = 844;
  const double height = 422;  // the medium detent
  const struct {
    int ms;
    bool animating;
  } cases[] = {{0, true}, {60, true}, {120, true}, {250, true}, {499, true}, {500, false}};
  int elapsed = 0;
  std::optional<double> textInset;
  for (const auto& c : cases) {
    // The cases list absolute times, so only the difference from the previous case is advanced.
    driver.host().advance(milliseconds(c.ms - elapsed));
    elapsed = c.ms;
    const TreeLayer top = driver.topLayer();
    ASSERT_EQ(top.kind, Layer::Kind::sheet);
    // At 0 ms spring is 0 and the top sits at the window's bottom edge, 844; at 500 ms it is 1 and
    // the top rests at 422.
    EXPECT_NEAR(top.frame.y(), window - height * spring(c.ms / 1000.0), 0.01) << c.ms << " ms";
    EXPECT_EQ(top.frame.height(), height);
    EXPECT_EQ(driver.runtime().isAnimating(), c.animating) << c.ms << " ms";
    // The sheet's content moves with it.
    const double inset = driver.find("Sheet body")->frame.y() - top.frame.y();
    // The first frame's offset of the text from the sheet's top is the reference every later frame
    // must match.
    if (!textInset) textInset = inset;
    EXPECT_NEAR(inset, *textInset, 1e-6) << c.ms << " ms";
  }
}

TEST_F(PresentationMotion, SheetIsDrawnWhereItHasGotToAndItsDimmingFadesIn) {
  const Point belowMid{200, 780};    // under the resting sheet, not yet reached at 120 ms
  const Point aboveSheet{200, 300};  // never covered by the resting sheet
  const Pixel before = pixelAt(driver, belowMid);
  EXPECT_EQ(before.red, 255);
  const Pixel undimmed = pixelAt(driver, aboveSheet);
  ASSERT_TRUE(driver.tap("Open"));
  EXPECT_EQ(pixelAt(driver, aboveSheet).red, undimmed.red);
  EXPECT_EQ(pixelAt(driver, belowMid).red, before.red) << "at 0 ms the sheet is below the edge";
  driver.host().advance(milliseconds(120));
  const double sheetTop = driver.topLayer().frame.y();
  ASSERT_LT(sheetTop, belowMid.y);
  const Pixel sheetAtMid = pixelAt(driver, belowMid);
  EXPECT_EQ(sheetAtMid.blue, 255) << "the sheet is drawn where it has got to";
  EXPECT_EQ(sheetAtMid.red, 0);
  // Two points above the moving top must not be blue, so the sheet is not drawn at its resting
  // place early.
  EXPECT_NE(pixelAt(driver, {200, sheetTop - 2}).blue, 255) << "and nowhere above that";
  const Pixel middle = pixelAt(driver, aboveSheet);
  driver.host().advance(milliseconds(500));
  const Pixel dimmedAtRest = pixelAt(driver, aboveSheet);
  EXPECT_EQ(pixelAt(driver, belowMid).red, sheetAtMid.red);
  // Dimming darkens; part of the way in it darkens part of the way.
  EXPECT_LT(dimmedAtRest.red, undimmed.red);
  EXPECT_LT(middle.red, undimmed.red);
  EXPECT_GT(middle.red, dimmedAtRest.red);
}

TEST_F(PresentationMotion, DismissedSheetStaysDrawnWithoutInputUntilItHasSlidOut) {
  ASSERT_TRUE(driver.tap("Open"));
  driver.host().advance(milliseconds(600));
  ASSERT_TRUE(driver.dismiss());
  driver.host().advance(milliseconds(120));
  std::vector<TreeLayer> layers = driver.tree();
  ASSERT_EQ(kinds(layers), (std::vector{Layer::Kind::content, Layer::Kind::sheet}));
  // After 120 ms of exit the top is about 422 + 274 = 696, still in the tree but marked leaving.
  EXPECT_TRUE(layers[1].leaving);
  EXPECT_NEAR(layers[1].frame.y(), 422 + 422 * spring(0.12), 0.01);
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::content) << "a leaving sheet takes no input";
  EXPECT_TRUE(driver.find("Open"));
  EXPECT_FALSE(driver.find("Sheet body"));

  // 120 + 380 ms makes the full 500 ms of the exit spring.
  driver.host().advance(milliseconds(380));
  EXPECT_EQ(driver.tree().size(), 1u) << "gone once its exit has ended";
  EXPECT_FALSE(driver.runtime().isAnimating());
}

TEST_F(PresentationMotion, SheetPresentedAgainWhileLeavingTurnsBackFromWhereItWas) {
  ASSERT_TRUE(driver.tap("Open"));
  driver.host().advance(milliseconds(600));
  ASSERT_TRUE(driver.dismiss());
  driver.host().advance(milliseconds(100));
  // Where the leaving sheet had got to; presenting again must carry on from here rather than jump
  // to the bottom edge or to rest.
  const double turnedAt = driver.tree().back().frame.y();
  ASSERT_TRUE(driver.tap("Open"));
  const std::vector<TreeLayer> layers = driver.tree();
  ASSERT_EQ(kinds(layers), (std::vector{Layer::Kind::content, Layer::Kind::sheet}));
  EXPECT_FALSE(layers[1].leaving);
  EXPECT_DOUBLE_EQ(layers[1].frame.y(), turnedAt);
  driver.host().advance(milliseconds(500));
  EXPECT_EQ(driver.topLayer().frame.y(), 422);
}

TEST_F(PresentationMotion, SharePanelSlidesLikeASheet) {
  driver.runtime().openShare("https://example.com/loan");
  driver.host().frame();
  ASSERT_EQ(driver.topLayer().kind, Layer::Kind::share);
  EXPECT_NEAR(driver.topLayer().frame.y(), 844, 1e-6) << "starts just below the window";
  driver.host().advance(milliseconds(500));
  const Rect resting = driver.topLayer().frame;
  // travel runs from the resting top to the window's bottom; asserting it exceeds the panel's
  // height means the panel rests above the bottom edge, so the exit is checked against the whole
  // travel, not the height.
  const double travel = 844 - resting.y();
  ASSERT_GT(travel, resting.height());
  driver.runtime().closeShare();
  driver.host().frame();
  driver.host().advance(milliseconds(120));
  const TreeLayer leaving = driver.tree().back();
  EXPECT_TRUE(leaving.leaving);
  EXPECT_NEAR(leaving.frame.y(), resting.y() + travel * spring(0.12), 1e-6);
  driver.host().advance(milliseconds(380));
  EXPECT_EQ(driver.tree().size(), 1u);
}

TEST_F(PresentationMotion, AlertFadesInFromALittleLargerAndFadesOutAtItsSize) {
  ASSERT_TRUE(driver.tap("Raise"));
  // Opacity rises linearly over 250 ms and scale follows it from 1.15 down to 1: 1.15, 1.075 and 1
  // at the three times.
  const struct {
    int ms;
    double opacity;
  } entering[] = {{0, 0}, {125, 0.5}, {250, 1}};
  int elapsed = 0;
  for (const auto& c : entering) {
    driver.host().advance(milliseconds(c.ms - elapsed));
    elapsed = c.ms;
    const TreeLayer alert = driver.topLayer();
    ASSERT_EQ(alert.kind, Layer::Kind::alert);
    EXPECT_NEAR(alert.opacity, c.opacity, 1e-6) << c.ms << " ms";
    EXPECT_NEAR(alert.scale, 1.15 - 0.15 * c.opacity, 1e-6) << c.ms << " ms";
  }
  ASSERT_TRUE(driver.tap("OK"));
  // Leaving, the opacity falls over the same 250 ms, so at 125 ms it is 0.5 while the scale stays
  // 1.
  driver.host().advance(milliseconds(125));
  const TreeLayer leaving = driver.tree().back();
  EXPECT_EQ(leaving.kind, Layer::Kind::alert);
  EXPECT_TRUE(leaving.leaving);
  EXPECT_NEAR(leaving.opacity, 0.5, 1e-6);
  EXPECT_EQ(leaving.scale, 1) << "an alert leaves at its resting size";
  EXPECT_TRUE(driver.find("Raise")) << "what lies under a leaving alert takes input again";
  driver.host().advance(milliseconds(125));
  EXPECT_EQ(driver.tree().size(), 1u);
}

// The alert's content, drawn scaled about its centre and faded, inside the dimming's fade.
TEST_F(PresentationMotion, HalfFadedAlertIsDrawnHalfwayAndLargerThanAtRest) {
  // The resting frame is measured first and the alert fully dismissed, then raised again and
  // stopped at 125 ms, halfway in, where the scale is 1.15 − 0.15 × 0.5 = 1.075 about the resting
  // centre.
  ASSERT_TRUE(driver.tap("Raise"));
  driver.host().advance(milliseconds(250));
  const Rect resting = driver.topLayer().frame;
  const Point centre{resting.x() + resting.width() / 2, resting.y() + resting.height() / 2};
  ASSERT_TRUE(driver.tap("OK"));
  driver.host().advance(milliseconds(250));
  ASSERT_TRUE(driver.tap("Raise"));
  driver.host().advance(milliseconds(125));

  const DisplayList list = driver.host().displayList();
  // The first scale push in the display list belongs to the alert, and its opacity push must come
  // right after it, so the fade is nested inside the scale.
  const auto scale = std::find_if(list.commands.begin(), list.commands.end(), [](const auto& c) {
    return std::holds_alternative<PushScaleCommand>(c);
  });
  ASSERT_NE(scale, list.commands.end());
  EXPECT_NEAR(std::get<PushScaleCommand>(*scale).scale, 1.075, 1e-6);
  EXPECT_EQ(std::get<PushScaleCommand>(*scale).anchor, centre);
  ASSERT_TRUE(std::holds_alternative<PushOpacityCommand>(*(scale + 1)));
  EXPECT_NEAR(std::get<PushOpacityCommand>(*(scale + 1)).opacity, 0.5, 1e-6);
}

// A sheet with detents to drag between, or one that refuses to be swiped away.
struct DragHost {
  std::vector<SheetDetent> detents;
  bool dismissDisabled = false;
  State<bool> open{false};
  View body() const {
    return Button("Open", [this] { open.set(true); }).sheet(open.binding(), [this] {
      return VStack({Text("Dragged"), Spacer()})
          .presentationDetents(detents)
          .interactiveDismissDisabled(dismissDisabled);
    });
  }
};

// Where the top of a released sheet is along its way, from the finger's last place to rest.
TEST(SheetRelease, SettlesWithTheSpringFromWhereTheFingerLeftIt) {
  const std::vector<SheetDetent> both{SheetDetent::medium, SheetDetent::large};
  // Upward the sheet follows the square root of the drag, 422 − √220 ≈ 407.2, and rests at the
  // large detent's top of 10; a refused swipe follows twice the square root, 422 + 2√200 ≈ 450.3,
  // and springs back to 422; a 30-point drag follows exactly and returns; a 300-point swipe
  // reaches 722 and leaves.
  const struct {
    const char* name;
    DragHost host;
    double dy;
    double releasedTop;  // the finger's drag as the sheet follows it, from the medium top 422
    std::optional<double> restingTop;  // none: the sheet leaves
  } cases[] = {
      {"up to the large detent", {both}, -220, 422 - std::sqrt(220.0), 10},
      {"refused swipe rubber-bands back",
       {{SheetDetent::medium}, true},
       200,
       422 + 2 * std::sqrt(200.0),
       422},
      {"short drag returns", {both}, 30, 452, 422},
      {"swipe away slides out", {both}, 300, 722, std::nullopt},
  };
  // A window draws the sheet where the finger has it between moves; a test may move at once.
  for (const bool drawnWhileDragged : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(drawnWhileDragged ? "drawn while dragged" : "moved without drawing");
      TestDriver driver(c.host);
      driver.host().animate();
      ASSERT_TRUE(driver.tap("Open"));
      driver.host().advance(milliseconds(600));
      ASSERT_EQ(driver.topLayer().frame.y(), 422);
      Runtime& runtime = driver.runtime();
      // The finger lands 20 points below the resting top, on the sheet, and moves in two halves,
      // so both the halfway and the full positions pass through the runtime.
      runtime.pointerDown({200, 442});
      runtime.pointerMoved({200, 442 + c.dy / 2});
      if (drawnWhileDragged) driver.host().frame();
      runtime.pointerMoved({200, 442 + c.dy});
      if (drawnWhileDragged) driver.host().frame();
      runtime.pointerUp({200, 442 + c.dy});
      ASSERT_EQ(driver.tree().size(), 2u);
      EXPECT_NEAR(driver.tree().back().frame.y(), c.releasedTop, 1e-6) << "no jump on release";
      driver.host().advance(milliseconds(120));
      const TreeLayer sheet = driver.tree().back();
      if (c.restingTop) {
        EXPECT_FALSE(sheet.leaving);
        // The top closes its gap to rest along the spring: the short drag sits at 422 + 30 × (1 −
        // 0.649) ≈ 432.5 after 120 ms.
        EXPECT_NEAR(sheet.frame.y(),
                    *c.restingTop + (c.releasedTop - *c.restingTop) * (1 - spring(0.12)), 1e-6);
      } else {
        // Leaving from the shown fraction at release, down to none.
        const double shownAtRelease = 1 - (c.releasedTop - 422) / 422;
        const double shown = shownAtRelease * (1 - spring(0.12));
        EXPECT_TRUE(sheet.leaving);
        EXPECT_NEAR(sheet.frame.y(), 422 + (1 - shown) * 422, 1e-6);
      }
      // 500 ms in all, so the spring has ended.
      driver.host().advance(milliseconds(380));
      EXPECT_FALSE(driver.runtime().isAnimating());
      if (c.restingTop) {
        EXPECT_EQ(driver.topLayer().frame.y(), *c.restingTop);
      } else {
        EXPECT_EQ(driver.tree().size(), 1u);
      }
    }
  }
}

// The opacity the pressed button's label is drawn at, or none when it is drawn plainly.
std::optional<double> buttonOpacity(TestDriver& driver) {
  // Returns the first PushOpacityCommand found, so the screen drawn must push no other opacity.
  const DisplayList list = driver.host().displayList();
  for (const DisplayCommand& command : list.commands) {
    if (const auto* opacity = std::get_if<PushOpacityCommand>(&command)) return opacity->opacity;
  }
  return std::nullopt;
}

TEST(ButtonPress, DimsAtOnceAndFadesBackOnRelease) {
  struct Counter {
    State<int> taps{0};
    View body() const {
      return VStack({Button("Count", [this] { taps.set(taps.get() + 1); }), Spacer()});
    }
  };
  for (const bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "animated" : "at once");
    TestDriver driver(Counter{});
    if (animated) driver.host().animate();
    const TreeNode button = *driver.find("Count");
    const Point centre{button.frame.midX(), button.frame.midY()};
    EXPECT_EQ(buttonOpacity(driver), std::nullopt);
    driver.runtime().pointerDown(centre);
    // value_or(1) turns a missing push into a failed comparison with 0.4.
    EXPECT_NEAR(buttonOpacity(driver).value_or(1), 0.4, 1e-9) << "dims as the finger lands";
    driver.runtime().pointerUp(centre);
    if (!animated) {
      // Without animation the release clears the dimming at once.
      EXPECT_EQ(buttonOpacity(driver), std::nullopt);
      continue;
    }
    EXPECT_TRUE(driver.runtime().isAnimating());
    EXPECT_NEAR(buttonOpacity(driver).value_or(1), 0.4, 1e-9);
    driver.host().advance(milliseconds(100));  // halfway along the ease in/out
    // Going from 0.4 back to 1, halfway is 0.7; 100 ms more ends the fade, and the opacity push
    // disappears.
    EXPECT_NEAR(buttonOpacity(driver).value_or(1), 0.7, 1e-6);
    driver.host().advance(milliseconds(100));
    EXPECT_EQ(buttonOpacity(driver), std::nullopt);
    EXPECT_FALSE(driver.runtime().isAnimating());
  }
}

// The host is never told to animate, so the tap presents the sheet at rest at 422 and dismissing
// removes it in the same step.
TEST(PresentationWithoutClock, EverythingCompletesAtOnceAndAsksForNoFrames) {
  TestDriver driver(MotionHost{});
  ASSERT_TRUE(driver.tap("Open"));
  EXPECT_FALSE(driver.runtime().isAnimating());
  EXPECT_EQ(driver.topLayer().frame.y(), 422);
  ASSERT_TRUE(driver.dismiss());
  EXPECT_EQ(driver.tree().size(), 1u);
}

TEST_F(PresentationMotion, FinishedAnimationLeavesNothingToDrawOrRequest) {
  ASSERT_TRUE(driver.tap("Open"));
  driver.host().advance(milliseconds(500));
  ASSERT_FALSE(driver.runtime().isAnimating());
  const int requests = driver.services().frameRequests;
  const int builds = driver.runtime().buildCount();
  // Five 16 ms frames after rest must ask for no frames and rebuild nothing.
  for (int i = 0; i < 5; ++i) driver.host().advance(milliseconds(16));
  EXPECT_FALSE(driver.runtime().advanceAnimations()) << "nothing moves once at rest";
  EXPECT_EQ(driver.services().frameRequests, requests);
  EXPECT_EQ(driver.runtime().buildCount(), builds);
}

}  // namespace
}  // namespace ui
