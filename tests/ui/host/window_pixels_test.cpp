// What reaches the screen: each case drives a real window, then reads its pixels back from the
// display server (X11's window image, the Wayland compositor's output) and compares them with
// what it showed before and with what the runtime's current frame looks like drawn afresh. A
// change of state that no frame carried to the screen fails here even where the tree is right.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "platform/background_work.h"
#include "platform/main_executor.h"
#include "support/frame_pixels.h"
#include "ui/core/system_metrics.h"
#include "ui/ui.h"
#include "window_pixels_fixture.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using testing::changedPixels;
using testing::changedPixelsOutside;
using testing::PixelBox;
using testing::WindowImage;

// A page as the app's header makes one: a control before the appearance toggle, the toggle, a
// field and what was typed into it, on the window's background in the chosen scheme.
struct AppearancePage {
  State<bool> light{false};
  State<std::string> name{""};
  View body() const {
    return VStack(HorizontalAlignment::leading, 16,
                  {Button("Back", [] {}),
                   Button(light.get() ? "Dark appearance" : "Light appearance",
                          [this] { light.set(!light.get()); }),
                   TextField("Name", name.binding()), Text("Hello " + name.get()), Spacer()})
        .padding(20)
        .preferredColorScheme(light.get() ? ColorScheme::light : ColorScheme::dark);
  }
};

// A button that presents a sheet, which Escape closes.
struct SheetPage {
  State<bool> open{false};
  View body() const {
    return VStack({Button("Present", [this] { open.set(true); }), Spacer()})
        .sheet(open.binding(), [] {
          return VStack({Text("Presented"), Spacer()}).padding(20);
        });
  }
};

// A title filled in by work done elsewhere: the task hands the work to a worker, which posts the
// result back to the main thread once the test lets it finish.
struct LoadingPage {
  platform::BackgroundWork* worker;
  std::shared_future<void> finish;
  State<std::string> title{"Loading"};
  View body() const {
    return VStack({Text(title.get()).font(Font::style(TextStyle::title)), Spacer()})
        .padding(20)
        .task("load", [worker = worker, finish = finish,
                       result = title.binding()](const platform::CancellationToken&) {
          worker->post([finish, result] {
            finish.wait();
            platform::MainExecutor::shared().post([result] { result.set("Loaded 42"); });
          });
        });
  }
};

std::uint32_t rgbOf(Color color) {
  const auto channel = [](double value) {
    return static_cast<std::uint32_t>(std::lround(value * 255));
  };
  return channel(color.red) << 16 | channel(color.green) << 8 | channel(color.blue);
}

class WindowHostPixelsTest : public testing::WindowPixelsFixture {
 protected:
  // Lets the host handle what was queued and finish any motion, then reads the screen, noting
  // the runtime's frame of that moment. A blinking caret's frame follows the clock: where it
  // showed or hid while the screen was read, the frame is whichever of the two the screen shows.
  WindowImage shownAfterSettling() {
    host_->runFor(50ms);
    EXPECT_TRUE(pumpUntil([&] { return !host_->runtime().isAnimating(); }));
    host_->runFor(100ms);
    host_->runFor(5ms);  // a blink that came due is drawn
    const WindowImage before = expected();
    const std::optional<WindowImage> image = pixels_->read();
    EXPECT_TRUE(image) << "the display server gave no pixels back";
    current_ = expected();
    if (!image) return WindowImage{};
    if (changedPixels(before, *image) == 0) current_ = before;
    return *image;
  }

  // The screen showed exactly the runtime's frame of the moment it was read; on failure the two
  // are kept as PNGs.
  void expectShowsCurrentFrame(const WindowImage& shown, std::string_view step) {
    const int stale = changedPixels(current_, shown);
    EXPECT_EQ(stale, 0) << step << ": the screen is not the runtime's frame; it differs in "
                        << testing::changedBox(current_, shown);
    if (stale != 0) {
      const std::filesystem::path folder(::testing::TempDir());
      const std::string name(step);
      shown.writePng((folder / ("shown_" + name + ".png")).string());
      current_.writePng((folder / ("expected_" + name + ".png")).string());
    }
  }

  PixelBox box(std::string_view text, double outset = 0) {
    const std::optional<TreeNode> found = node(text);
    EXPECT_TRUE(found) << text;
    const Rect frame = found ? found->frame : Rect{};
    return PixelBox::around(frame.insetBy(-outset, -outset), host_->scale());
  }

  // Device pixels in `points` square points at the window's density, for thresholds that hold
  // at any density.
  double area(double points) const { return points * host_->scale() * host_->scale(); }

  // Counts of changed pixels go into the test's XML report (--gtest_output=xml).
  void report(const std::string& what, int pixels) { RecordProperty(what, pixels); }

  WindowImage current_;  // the runtime's frame when the screen was last read
};

// The ring stands a little outside its control.
constexpr double ringReach = 6;

TEST_F(WindowHostPixelsTest, TabDrawsTheFocusRingAndASecondTabMovesIt) {
  ASSERT_NO_FATAL_FAILURE(openAndFind(AppearancePage{}, "Focus ring"));
  const WindowImage unfocused = shownAfterSettling();
  const PixelBox back = box("Back", ringReach);
  const PixelBox toggle = box("Light appearance", ringReach);

  press(SDLK_TAB);
  const WindowImage first = shownAfterSettling();
  const int ringDrawn = changedPixels(unfocused, first, back);
  report("firstTabAroundBack", ringDrawn);
  report("firstTabElsewhere", changedPixelsOutside(unfocused, first, back));
  EXPECT_GT(ringDrawn, area(40)) << "Tab shows a ring around the first control";
  EXPECT_EQ(changedPixelsOutside(unfocused, first, back), 0) << "and changes nothing else";
  expectShowsCurrentFrame(first, "first_tab");

  press(SDLK_TAB);
  const WindowImage second = shownAfterSettling();
  const int ringMoved = changedPixels(first, second, toggle);
  report("secondTabAroundToggle", ringMoved);
  report("secondTabAroundBack", changedPixels(first, second, back));
  EXPECT_GT(ringMoved, area(40)) << "the ring appears around the second control";
  EXPECT_EQ(changedPixels(unfocused, second, back), 0)
      << "the first control looks as it did before it had focus";
  const PixelBox both = back.united(toggle);
  EXPECT_EQ(changedPixelsOutside(first, second, both), 0) << "nothing else changes";
  expectShowsCurrentFrame(second, "second_tab");
}

TEST_F(WindowHostPixelsTest, ReturnOnTheAppearanceToggleTurnsThePageLight) {
  ASSERT_NO_FATAL_FAILURE(openAndFind(AppearancePage{}, "Appearance"));
  // Below the controls, nothing but the window's background.
  const PixelBox page = PixelBox::around({{0, 500}, {390, 300}}, host_->scale());
  const int pagePixels = page.width * page.height;
  const std::uint32_t dark = rgbOf(metrics::systemBackground(ColorScheme::dark));
  const std::uint32_t light = rgbOf(metrics::systemBackground(ColorScheme::light));
  const WindowImage before = shownAfterSettling();
  ASSERT_EQ(testing::pixelsOfColour(before, dark, page), pagePixels) << "the page starts dark";

  press(SDLK_TAB);
  press(SDLK_TAB);
  press(SDLK_RETURN);
  ASSERT_TRUE(pumpUntil([&] { return node("Dark appearance").has_value(); }))
      << "Return pressed the toggle";
  const WindowImage after = shownAfterSettling();
  const int turned = testing::pixelsOfColour(after, light, page);
  report("pageTurnedLight", turned);
  report("changedInWindow", changedPixels(before, after));
  EXPECT_EQ(turned, pagePixels) << "the page's background is the light one";
  expectShowsCurrentFrame(after, "light");
}

TEST_F(WindowHostPixelsTest, EscapeClosesASheet) {
  ASSERT_NO_FATAL_FAILURE(openAndFind(SheetPage{}, "Sheet"));
  const WindowImage page = shownAfterSettling();
  clickOn("Present");
  ASSERT_TRUE(pumpUntil([&] { return node("Presented").has_value(); }));
  const WindowImage sheet = shownAfterSettling();
  const int sheetDrawn = changedPixels(page, sheet);
  report("sheetShown", sheetDrawn);
  // White on a white page: what shows is its title, its top edge and the page dimmed above it.
  ASSERT_GT(sheetDrawn, area(1000)) << "the sheet shows";

  press(SDLK_ESCAPE);
  ASSERT_TRUE(pumpUntil([&] { return !node("Presented").has_value(); }));
  const WindowImage closed = shownAfterSettling();
  report("sheetClosed", changedPixels(sheet, closed));
  EXPECT_EQ(changedPixels(page, closed), 0) << "the page shows again as it was";
  expectShowsCurrentFrame(closed, "closed");
}

TEST_F(WindowHostPixelsTest, TypingInAFieldShowsTheCharacters) {
  ASSERT_NO_FATAL_FAILURE(openAndFind(AppearancePage{}, "Typing"));
  clickOn("Name");
  ASSERT_TRUE(pumpUntil([] { return SDL_IsTextInputActive() == SDL_TRUE; }));
  const WindowImage empty = shownAfterSettling();
  // The field's box with its border, which stands a little outside it.
  const PixelBox field = box("Name", 2);

  typeText("hello");
  ASSERT_TRUE(pumpUntil([&] { return node("Hello hello").has_value(); }));
  const PixelBox echo = box("Hello hello", 2);
  const WindowImage typed = shownAfterSettling();
  const int inField = changedPixels(empty, typed, field);
  const int inEcho = changedPixels(empty, typed, echo);
  report("typedInField", inField);
  report("typedInEcho", inEcho);
  // Five letters of body text, far more than a caret blinking.
  EXPECT_GT(inField, area(60)) << "the field shows what was typed";
  EXPECT_GT(inEcho, area(60)) << "and so does the text that reads it";
  const PixelBox both = field.united(echo);
  EXPECT_EQ(changedPixelsOutside(empty, typed, both), 0)
      << "and nothing else changes; changed: " << testing::changedBox(empty, typed) << ", field "
      << field.x << "," << field.y << " " << field.width << "x" << field.height;
  expectShowsCurrentFrame(typed, "typed");
}

TEST_F(WindowHostPixelsTest, ATasksResultShowsWithoutInput) {
  std::promise<void> finish;
  // Declared after the promise: the worker is joined before the promise goes.
  platform::BackgroundWork worker(1);
  // Kept before any assertion can return: a worker still waiting would never be joined.
  struct Release {
    std::promise<void>& finish;
    bool done = false;
    void operator()() {
      if (!done) finish.set_value();
      done = true;
    }
    ~Release() { (*this)(); }
  } release{finish};
  ASSERT_NO_FATAL_FAILURE(openAndFind(LoadingPage{&worker, finish.get_future().share()}, "Task"));
  const WindowImage loading = shownAfterSettling();
  ASSERT_TRUE(node("Loading")) << "the result comes later";
  // Letters may reach a little past their line's box.
  const PixelBox title = box("Loading", 4);

  release();  // the work finishes on its own, with no input to the window

  ASSERT_TRUE(pumpUntil([&] { return node("Loaded 42").has_value(); }));
  const WindowImage loaded = shownAfterSettling();
  const PixelBox both = title.united(box("Loaded 42", 4));
  const int changed = changedPixels(loading, loaded, both);
  report("taskResult", changed);
  EXPECT_GT(changed, area(80)) << "the title shows the result";
  EXPECT_EQ(changedPixelsOutside(loading, loaded, both), 0);
  expectShowsCurrentFrame(loaded, "loaded");
}

}  // namespace
}  // namespace ui
