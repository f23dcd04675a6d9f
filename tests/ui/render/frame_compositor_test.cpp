// The compositor keeps the window's pixels between frames and redraws only what changed; while
// a sheet moves it draws from bitmaps. Whatever it kept, a frame after a change must equal a
// fresh render (at rest) or a fresh compositor's frame (in motion), pixel for pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/frame_pixels.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

using std::chrono::milliseconds;
using testsupport::CompositedWindow;
using testsupport::firstDifference;
using testsupport::freshRender;

// What the board shows; tests change it and invalidate the runtime, as a model update would.
struct BoardModel {
  int highlighted = 0;
  bool insertedRow = false;
  std::string shadowed = "Shadowed card";
  double fade = 1;
  Color backdrop = Color::rgb(0.95, 0.95, 0.93);
  std::string sheetText = "Sheet body";
};

struct Board {
  std::shared_ptr<BoardModel> model;
  State<std::string> note{"Lend"};
  State<bool> sheet{false};

  View body() const {
    const BoardModel& m = *model;
    std::vector<View> rows;
    if (m.insertedRow) rows.push_back(Text("Inserted row"));
    for (int i = 0; i < 4; ++i) {
      const Color fill = i == m.highlighted ? Color::rgb(0.2, 0.6, 0.4) : Color::rgb(0.9, 0.9, 1);
      rows.push_back(Text("Row " + std::to_string(i))
                         .padding()
                         .frame(FrameLimits{.maxWidth = infinity})
                         .background(RoundedRectangle(12, CornerStyle::continuous).fill(fill)));
    }
    rows.push_back(TextField("Note", note.binding()).padding());
    rows.push_back(
        Text(m.shadowed)
            .padding()
            .background(RoundedRectangle(16, CornerStyle::continuous).fill(Color::white()))
            .shadow(Color{0, 0, 0, 0.3}, 8, 0, 4));
    rows.push_back(Text("Faded line").opacity(m.fade));
    rows.push_back(Button("Open", [this] { sheet.set(true); }));
    rows.push_back(Spacer());
    return VStack(HorizontalAlignment::leading, 10, rows)
        .padding()
        .background(Rectangle().fill(m.backdrop))
        .sheet(sheet.binding(), [model = model] {
          return VStack({Text(model->sheetText), Spacer()})
              .padding()
              .presentationDetents({SheetDetent::medium});
        });
  }
};

constexpr double scale = 2;

class FrameCompositorTest : public ::testing::Test {
 protected:
  FrameCompositorTest() : driver(Board{model}) {}

  // Draws the driver's current frame into the window; the areas drawn.
  std::vector<Rect> draw() { return window.draw(driver.host().displayList()); }

  void expectFreshPixels(const std::string& what) {
    const ui::SurfaceHandle fresh = freshRender(driver.host().displayList(), scale);
    const auto difference = firstDifference(window.image(), fresh.get());
    EXPECT_FALSE(difference) << what << ": " << *difference;
  }

  std::shared_ptr<BoardModel> model = std::make_shared<BoardModel>();
  TestDriver driver;
  CompositedWindow window{{390, 844}, scale};
};

TEST_F(FrameCompositorTest, AFrameThatLooksTheSameDrawsNothing) {
  EXPECT_EQ(window.drawnFraction(draw()), 1);
  driver.runtime().invalidate();
  EXPECT_TRUE(draw().empty());
  expectFreshPixels("unchanged");
}

// Every change below is drawn into a window that still holds the frame before it.
TEST_F(FrameCompositorTest, AChangeRedrawsOnlyItsAreaAndMatchesAFreshRender) {
  const struct {
    const char* change;
    std::function<void(TestDriver&, BoardModel&)> make;
    double mostDrawn;  // of the window's pixels
  } cases[] = {
      {"a keystroke in the field", [](TestDriver& d, BoardModel&) { d.type("Note", "Lend 5"); },
       0.1},
      {"another row highlighted", [](TestDriver&, BoardModel& m) { m.highlighted = 2; }, 0.2},
      {"the shadowed card's text", [](TestDriver&, BoardModel& m) { m.shadowed = "Grown card!"; },
       0.2},
      {"a group's opacity", [](TestDriver&, BoardModel& m) { m.fade = 0.4; }, 0.1},
      {"a row inserted above the rest (everything below moves)",
       [](TestDriver&, BoardModel& m) { m.insertedRow = true; }, 1},
      {"the backdrop's colour", [](TestDriver&, BoardModel& m) { m.backdrop = Color::black(); }, 1},
  };
  for (const auto& c : cases) {
    *model = BoardModel{};
    driver.runtime().invalidate();
    draw();
    c.make(driver, *model);
    driver.runtime().invalidate();
    const std::vector<Rect> drawn = draw();
    EXPECT_FALSE(drawn.empty()) << c.change;
    EXPECT_LE(window.drawnFraction(drawn), c.mostDrawn) << c.change;
    expectFreshPixels(c.change);
  }
}

TEST_F(FrameCompositorTest, ASlidingSheetMatchesAFreshCompositorThroughChanges) {
  driver.host().animate();
  draw();
  ASSERT_TRUE(driver.tap("Open"));
  const struct {
    int advance;  // ms since the previous frame
    std::function<void(BoardModel&)> change;
    const char* what;
  } frames[] = {
      {0, nullptr, "the first frame"},
      {40, nullptr, "moving"},
      {40, [](BoardModel& m) { m.sheetText = "Renamed while moving"; }, "the sheet's text"},
      {40, [](BoardModel& m) { m.highlighted = 3; }, "what lies beneath the sheet"},
      {40, nullptr, "moving after the changes"},
  };
  for (const auto& frame : frames) {
    if (frame.change) {
      frame.change(*model);
      driver.runtime().invalidate();
    }
    driver.host().advance(milliseconds(frame.advance));
    const DisplayList list = driver.host().displayList();
    ASSERT_TRUE(list.motionStart.has_value()) << frame.what;
    ASSERT_EQ(list.movingLayers.size(), 1u) << frame.what;
    window.draw(list);
    CompositedWindow fresh({390, 844}, scale);
    fresh.draw(list);
    const auto difference = firstDifference(window.image(), fresh.image());
    EXPECT_FALSE(difference) << frame.what << ": " << *difference;
  }
  // At rest the frame is drawn as a fresh render would draw it.
  driver.host().advance(milliseconds(600));
  ASSERT_FALSE(driver.host().displayList().motionStart.has_value());
  draw();
  expectFreshPixels("at rest");
}

// A motion after another draws into the memory of the last one's bitmaps: whatever those still
// hold (the sheet as it read before, the board beneath it before a change) must not show.
TEST_F(FrameCompositorTest, AMotionAfterAnotherMatchesAFreshCompositor) {
  driver.host().animate();
  draw();
  const auto expectMotionLikeFresh = [&](const char* what) {
    for (int frame = 0; frame < 40; ++frame) {
      driver.host().advance(milliseconds(frame == 0 ? 0 : 40));
      const DisplayList list = driver.host().displayList();
      if (!list.motionStart) break;
      window.draw(list);
      CompositedWindow fresh({390, 844}, scale);
      fresh.draw(list);
      const auto difference = firstDifference(window.image(), fresh.image());
      ASSERT_FALSE(difference) << what << ", frame " << frame << ": " << *difference;
    }
    driver.host().advance(milliseconds(600));
    ASSERT_FALSE(driver.host().displayList().motionStart.has_value()) << what;
    draw();
    expectFreshPixels(what);
  };
  ASSERT_TRUE(driver.tap("Open"));
  expectMotionLikeFresh("the first presentation");
  model->sheetText = "Another sheet altogether";
  model->highlighted = 3;
  driver.runtime().invalidate();
  ASSERT_TRUE(driver.dismiss());
  expectMotionLikeFresh("the dismissal after a change");
  model->backdrop = Color::rgb(0.2, 0.3, 0.5);
  driver.runtime().invalidate();
  draw();
  ASSERT_TRUE(driver.tap("Open"));
  expectMotionLikeFresh("the second presentation over a new backdrop");
}

// A moving sheet drawn from its bitmap lands within a pixel of where a fresh render draws it:
// compare a row of pixels through the sheet's text, moved by at most one pixel.
TEST_F(FrameCompositorTest, ASheetFromItsBitmapSitsWhereAFreshRenderDrawsIt) {
  driver.host().animate();
  draw();
  ASSERT_TRUE(driver.tap("Open"));
  driver.host().advance(milliseconds(30));
  window.draw(driver.host().displayList());  // the bitmap is made here
  driver.host().advance(milliseconds(50));
  const DisplayList list = driver.host().displayList();
  window.draw(list);  // and drawn from here
  const ui::SurfaceHandle fresh = freshRender(list, scale);
  const int width = cairo_image_surface_get_width(fresh.get());
  const int height = cairo_image_surface_get_height(fresh.get());
  const auto row = [&](cairo_surface_t* image, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    return std::string(
        reinterpret_cast<const char*>(data + y * cairo_image_surface_get_stride(image)),
        static_cast<size_t>(width) * 4);
  };
  int matched = 0;
  int inked = 0;
  const double sheetTop = list.movingLayers.front().origin.y * scale;
  for (int y = static_cast<int>(sheetTop) + 20; y < height - 1 && y < sheetTop + 100; ++y) {
    const std::string composed = row(window.image(), y);
    if (composed == row(window.image(), y - 1)) continue;  // a plain row: nothing to locate
    ++inked;
    if (composed == row(fresh.get(), y) || composed == row(fresh.get(), y - 1) ||
        composed == row(fresh.get(), y + 1)) {
      ++matched;
    }
  }
  EXPECT_GT(inked, 0);
  EXPECT_GE(matched, inked * 3 / 4);
}

}  // namespace
}  // namespace ui
