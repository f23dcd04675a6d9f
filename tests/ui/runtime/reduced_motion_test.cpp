#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ui/render/render_test_canvas.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

using std::chrono::milliseconds;
using testing::Pixel;
using testing::RenderCanvas;

const Color fadingSheetColour = Color::rgb(0, 0, 1);

// A page with a red band along its bottom that presents a half-height blue sheet, an alert and
// the share panel.
struct FadingPresenter {
  State<bool> sheet{false};
  State<bool> raised{false};
  View body() const {
    std::optional<AlertContent> alert;
    if (raised.get()) alert = AlertContent{"notice", "Heads up", "Something happened"};
    return VStack({Button("Open", [this] { sheet.set(true); }),
                   Button("Raise", [this] { raised.set(true); }),
                   ShareLink("https://example.com/a", Text("Share")), Spacer(),
                   Rectangle().fill(Paint(Color::rgb(1, 0, 0))).frame(FrameSize{.height = 150})})
        .sheet(sheet.binding(),
               [] {
                 return VStack({Text("Sheet body"), Spacer()})
                     .frame(FrameLimits{.maxWidth = infinity, .maxHeight = infinity})
                     .background(Rectangle().fill(Paint(fadingSheetColour)))
                     .presentationDetents({SheetDetent::medium});
               })
        .alert(alert, [this] { raised.set(false); });
  }
};

class ReducedMotion : public ::testing::Test {
 protected:
  ReducedMotion() {
    driver.runtime().setMotionPreference(MotionPreference::reduced);
    driver.host().animate();
  }

  Pixel pixelAt(Point point) {
    RenderCanvas canvas(390, 844);
    canvas.render(driver.host().displayList(), 1);
    return canvas.at(static_cast<int>(point.x), static_cast<int>(point.y));
  }

  TestDriver driver{FadingPresenter{}};
};

// The ease in/out curve is symmetric: half way through its time it is half way.
TEST_F(ReducedMotion, PresentationsCrossFadeWhereTheyRestInsteadOfSlidingOrScaling) {
  const struct {
    const char* trigger;
    Layer::Kind kind;
  } cases[] = {
      {"Open", Layer::Kind::sheet}, {"Raise", Layer::Kind::alert}, {"Share", Layer::Kind::share}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    TestDriver still(FadingPresenter{});
    ASSERT_TRUE(still.tap(c.trigger));
    const Rect resting = still.topLayer().frame;

    ASSERT_TRUE(driver.tap(c.trigger));
    const struct {
      int ms;
      double opacity;
    } steps[] = {{0, 0}, {100, 0.5}, {200, 1}};
    int elapsed = 0;
    for (const auto& step : steps) {
      driver.host().advance(milliseconds(step.ms - elapsed));
      elapsed = step.ms;
      const TreeLayer top = driver.topLayer();
      ASSERT_EQ(top.kind, c.kind);
      EXPECT_EQ(top.frame, resting) << step.ms << " ms: in place from the first frame";
      EXPECT_NEAR(top.opacity, step.opacity, 1e-6) << step.ms << " ms";
      EXPECT_EQ(top.scale, 1) << step.ms << " ms";
    }
    EXPECT_FALSE(driver.runtime().isAnimating()) << "a short fade: 0.2 s";

    ASSERT_TRUE(driver.dismiss());
    driver.host().advance(milliseconds(100));
    const TreeLayer leaving = driver.tree().back();
    EXPECT_TRUE(leaving.leaving);
    EXPECT_EQ(leaving.frame, resting) << "it fades out where it was";
    EXPECT_NEAR(leaving.opacity, 0.5, 1e-6);
    driver.host().advance(milliseconds(100));
    EXPECT_EQ(driver.tree().size(), 1u);
  }
}

TEST_F(ReducedMotion, AHalfFadedSheetIsDrawnAtRestBlendedWithThePageBehind) {
  const Point inSheet{200, 500};
  const Point onPage{200, 760};  // the page's own red band, under the sheet once it is up
  ASSERT_TRUE(driver.tap("Open"));
  driver.host().advance(milliseconds(20));
  const Pixel early = pixelAt(onPage);
  EXPECT_GT(early.red, 200) << "the page shows through a sheet that has barely begun";
  EXPECT_LT(early.green, 60) << "red, not the window's white background";
  driver.host().advance(milliseconds(100));
  const Pixel half = pixelAt(inSheet);
  driver.host().advance(milliseconds(100));
  const Pixel full = pixelAt(inSheet);
  EXPECT_EQ(full.blue, 255);
  EXPECT_EQ(full.red, 0);
  // Half of the blue sheet over the half-dimmed white page: neither the page nor the sheet.
  EXPECT_GT(half.red, 40);
  EXPECT_LT(half.red, 200);
  EXPECT_GT(half.blue, half.red + 40);
}

TEST_F(ReducedMotion, ASheetSwipedAwayFadesWhereTheFingerLetItGo) {
  ASSERT_TRUE(driver.tap("Open"));
  driver.host().advance(milliseconds(300));
  Runtime& runtime = driver.runtime();
  const double top = driver.topLayer().frame.y();
  runtime.pointerDown({200, top + 100});
  runtime.pointerMoved({200, top + 150});
  runtime.pointerUp({200, top + 300});
  driver.host().advance(milliseconds(100));
  const TreeLayer leaving = driver.tree().back();
  ASSERT_TRUE(leaving.leaving);
  EXPECT_EQ(leaving.frame.y(), top + 200);
  EXPECT_NEAR(leaving.opacity, 0.5, 1e-6);
  driver.host().advance(milliseconds(100));
  EXPECT_EQ(driver.tree().size(), 1u);
  EXPECT_FALSE(runtime.isAnimating());
}

}  // namespace
}  // namespace ui
