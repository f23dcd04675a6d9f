#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "platform/cancellation.h"
#include "platform/main_executor.h"
#include "ui/render/render_test_canvas.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

// A page with a light/dark toggle, a button that presents a sheet, a field, and text that a task
// fills in once it has loaded.
struct Page {
  State<bool> dark{false};
  State<bool> detailsShown{false};
  State<std::string> note{""};
  State<std::string> status{"Loading"};
  View body() const {
    return VStack({HStack({Button("Appearance", [d = dark.binding()] { d.set(!d.get()); }),
                           Button("Details", [s = detailsShown.binding()] { s.set(true); })}),
                   TextField("Note", note.binding()), Text(status.get()), Spacer()})
        .padding(20)
        .task("load",
              [s = status.binding()](const platform::CancellationToken&) {
                platform::MainExecutor::shared().post([s] { s.set("Loaded"); });
              })
        .sheet(detailsShown.binding(),
               [] {
                 return VStack({Text("Details sheet"), Spacer()});
               })
        .preferredColorScheme(dark.get() ? ColorScheme::dark : ColorScheme::light);
  }
};

// How many pixels of two frames differ, drawn at one pixel per point.
int changedPixels(const DisplayList& before, const DisplayList& after) {
  testing::RenderCanvas a(390, 844);
  testing::RenderCanvas b(390, 844);
  a.render(before, 1);
  b.render(after, 1);
  const int stride = cairo_image_surface_get_stride(a.surface());
  const unsigned char* pa = cairo_image_surface_get_data(a.surface());
  const unsigned char* pb = cairo_image_surface_get_data(b.surface());
  int changed = 0;
  for (int y = 0; y < 844; ++y) {
    for (int x = 0; x < 390; ++x) {
      if (std::memcmp(pa + y * stride + x * 4, pb + y * stride + x * 4, 4) != 0) ++changed;
    }
  }
  return changed;
}

Point middleOf(TestDriver& driver, const char* text) {
  const auto node = driver.find(text);
  if (!node) {
    ADD_FAILURE() << "no " << text;
    return {};
  }
  return {node->frame.midX(), node->frame.midY()};
}

struct Change {
  const char* name;
  // Brings the page to where the change starts, through the driver (which draws as it goes).
  std::function<void(TestDriver&)> setUp;
  // The change itself, delivered to the runtime as the window host delivers events.
  std::function<void(TestDriver&)> act;
};

// Whatever a person does, or whatever arrives on its own, and changes what the window shows is
// drawn by the host's next frame: no handler may bring the tree up to date and leave the host
// believing nothing is left to draw.
TEST(DrawnFrames, EveryChangeOfWhatTheWindowShowsReachesTheNextFrame) {
  const Change changes[] = {
      {"Tab shows the focus ring", [](TestDriver&) {},
       [](TestDriver& d) { d.runtime().key(Key::tab); }},
      {"a second Tab moves the ring", [](TestDriver& d) { d.key(Key::tab); },
       [](TestDriver& d) { d.runtime().key(Key::tab); }},
      {"Return on the toggle changes the scheme", [](TestDriver& d) { d.key(Key::tab); },
       [](TestDriver& d) { d.runtime().key(Key::enter); }},
      {"Escape closes the sheet", [](TestDriver& d) { ASSERT_TRUE(d.tap("Details")); },
       [](TestDriver& d) { d.runtime().key(Key::escape); }},
      {"a press highlights the button", [](TestDriver&) {},
       [](TestDriver& d) { d.runtime().pointerDown(middleOf(d, "Appearance")); }},
      {"a tap changes the scheme", [](TestDriver&) {},
       [](TestDriver& d) {
         const Point at = middleOf(d, "Appearance");
         d.runtime().pointerDown(at);
         d.runtime().pointerUp(at);
       }},
      {"a tap focuses the field", [](TestDriver&) {},
       [](TestDriver& d) {
         const Point at = middleOf(d, "Note");
         d.runtime().pointerDown(at);
         d.runtime().pointerUp(at);
       }},
      {"typing shows the characters", [](TestDriver& d) { ASSERT_TRUE(d.tap("Note")); },
       [](TestDriver& d) { d.runtime().textInput("abc"); }},
      {"pasting shows the clipboard's text",
       [](TestDriver& d) {
         ASSERT_TRUE(d.tap("Note"));
         d.services().clipboard = "pasted";
       },
       [](TestDriver& d) { d.runtime().key(Key::paste); }},
      {"the caret blinks on the clock",
       [](TestDriver& d) {
         d.host().animate();
         ASSERT_TRUE(d.tap("Note"));
         d.host().advance(std::chrono::milliseconds(300));
       },
       [](TestDriver& d) { d.host().advance(std::chrono::milliseconds(250)); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    TestDriver driver{Page{}};
    driver.settle();
    change.setUp(driver);
    driver.host().frame();
    const DisplayList before = driver.runtime().displayList();
    const int drawn = driver.host().framesDrawn();
    change.act(driver);
    driver.host().frame();
    EXPECT_EQ(driver.host().framesDrawn(), drawn + 1) << "the host draws the change once";
    EXPECT_GT(changedPixels(before, driver.runtime().displayList()), 0);
    EXPECT_FALSE(driver.host().frame()) << "and nothing more while nothing changes";
  }
}

TEST(DrawnFrames, ATasksResultIsDrawnWithoutInput) {
  TestDriver driver{Page{}};
  // Read straight from the runtime: the driver's finding would run the host's next turn.
  const auto shows = [&driver](const std::string& text) {
    for (const TreeLayer& layer : driver.runtime().tree()) {
      for (const TreeNode& node : layer.nodes) {
        if (node.text == text) return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(shows("Loading"));
  const DisplayList before = driver.runtime().displayList();
  // The task posted its result to the main thread; the host's next turn runs it and draws.
  const int drawn = driver.host().framesDrawn();
  driver.host().frame();
  EXPECT_EQ(driver.host().framesDrawn(), drawn + 1);
  EXPECT_TRUE(shows("Loaded"));
  EXPECT_GT(changedPixels(before, driver.runtime().displayList()), 0);
}

TEST(DrawnFrames, AKeyThatChangesNothingDrawsNothing) {
  TestDriver driver{Page{}};
  driver.settle();
  const int drawn = driver.host().framesDrawn();
  // Escape with no presentation and nothing focused, Return with no focused button.
  driver.runtime().key(Key::escape);
  driver.runtime().key(Key::enter);
  EXPECT_FALSE(driver.host().frame());
  EXPECT_EQ(driver.host().framesDrawn(), drawn);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Focus and a press are read as the controls paint: the frames that show them draw again, and
// the tree the views built stays as it is.
TEST(DrawnFrames, FocusMovesAndPressesRepaintWithoutRebuilding) {
  TestDriver driver{Page{}};
  driver.settle();
  const Point details = middleOf(driver, "Details");
  const int builds = driver.runtime().buildCount();
  const int drawn = driver.host().framesDrawn();
  const std::function<void()> steps[] = {
      [&] { driver.runtime().key(Key::tab); },
      [&] { driver.runtime().key(Key::tab, {.shift = true}); },
      [&] { driver.runtime().pointerDown(details); },
      // Slid away and let go: the press ends without a tap.
      [&] {
        driver.runtime().pointerUp({details.x, details.y + 200});
      },
  };
  for (const auto& step : steps) {
    const DisplayList before = driver.runtime().displayList();
    step();
    EXPECT_TRUE(driver.host().frame());
    EXPECT_GT(changedPixels(before, driver.runtime().displayList()), 0);
  }
  EXPECT_EQ(driver.host().framesDrawn(), drawn + 4);
  EXPECT_EQ(driver.runtime().buildCount(), builds);
}

}  // namespace
}  // namespace ui
