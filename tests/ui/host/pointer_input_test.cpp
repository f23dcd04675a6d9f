#include "ui/host/pointer_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

// SDL's event queue without a window: events are pushed as SDL would post them (a touch screen
// posts finger events and, after them, mouse events it made up from the same touch) and read back
// through the queue, then translated and handed to a headless runtime.

namespace ui {
namespace {

using namespace std::chrono_literals;

struct Counter {
  std::shared_ptr<int> taps;
  View body() const {
    return VStack({Button("Tap me", [taps = taps] { ++*taps; }), Spacer()});
  }
};

class PointerInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  static SDL_Event finger(Uint32 type, Point at, SDL_FingerID id = 7) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = id;
    event.tfinger.x = static_cast<float>(at.x / window.width);
    event.tfinger.y = static_cast<float>(at.y / window.height);
    return event;
  }
  static SDL_Event mouseButton(Uint32 type, Point at, Uint32 which = 0, Uint8 button = 1) {
    SDL_Event event{};
    event.button.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
    return event;
  }
  static SDL_Event mouseMotion(Point at, Uint32 which = 0, Uint32 held = SDL_BUTTON_LMASK) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.state = held;
    event.motion.x = static_cast<Sint32>(at.x);
    event.motion.y = static_cast<Sint32>(at.y);
    return event;
  }

  // Pushes `events` through SDL's queue and delivers what comes out to the driver's runtime.
  void run(std::vector<SDL_Event> events) {
    for (SDL_Event& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
      input.deliver(event, window, driver.runtime(), clock.now(), SDL_GetTicks());
    }
    driver.host().frame();
  }

  Point button() {
    return {driver.find("Tap me")->frame.midX(), driver.find("Tap me")->frame.midY()};
  }

  static constexpr Size window{390, 844};
  std::shared_ptr<int> taps = std::make_shared<int>(0);
  TestDriver driver{Counter{taps}, window};
  SystemAnimationClock clock;
  PointerInput input;
};

TEST_F(PointerInputTest, ATouchTapAndAMouseClickEachPressOnce) {
  const Point at = button();
  // A touch: the finger, then the mouse events SDL makes up from it.
  run({finger(SDL_FINGERDOWN, at), mouseMotion(at, SDL_TOUCH_MOUSEID, 0),
       mouseButton(SDL_MOUSEBUTTONDOWN, at, SDL_TOUCH_MOUSEID), finger(SDL_FINGERUP, at),
       mouseButton(SDL_MOUSEBUTTONUP, at, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(*taps, 1) << "the made-up mouse events do not press again";

  run({mouseButton(SDL_MOUSEBUTTONDOWN, at), mouseButton(SDL_MOUSEBUTTONUP, at)});
  EXPECT_EQ(*taps, 2);
  // Only the primary button presses.
  run({mouseButton(SDL_MOUSEBUTTONDOWN, at, 0, SDL_BUTTON_RIGHT),
       mouseButton(SDL_MOUSEBUTTONUP, at, 0, SDL_BUTTON_RIGHT)});
  EXPECT_EQ(*taps, 2);
}

TEST_F(PointerInputTest, FingersArePlacedInWindowPointsFromTheirShareOfTheWindow) {
  const Point at = button();
  const std::optional<PointerEvent> down = input.translate(finger(SDL_FINGERDOWN, at), window);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->phase, PointerEvent::Phase::down);
  EXPECT_NEAR(down->point.x, at.x, 0.01);
  EXPECT_NEAR(down->point.y, at.y, 0.01);
  // Twice the window, twice the points.
  const std::optional<PointerEvent> moved =
      input.translate(finger(SDL_FINGERMOTION, at), {2 * window.width, 2 * window.height});
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->point.x, 2 * at.x, 0.02);
}

TEST_F(PointerInputTest, ASecondFingerOrTheMouseIsIgnoredWhileOneFingerIsDown) {
  const Point at = button();
  const Point away{at.x, 600};
  run({finger(SDL_FINGERDOWN, at), finger(SDL_FINGERDOWN, away, 8),
       mouseButton(SDL_MOUSEBUTTONDOWN, away), mouseButton(SDL_MOUSEBUTTONUP, away),
       finger(SDL_FINGERUP, away, 8), finger(SDL_FINGERUP, at)});
  EXPECT_EQ(*taps, 1) << "the first finger's tap lands, nothing else moved or lifted it";
}

TEST_F(PointerInputTest, CancelledTouchesEndWithoutATapAndLeaveTheMouseAlone) {
  const Point at = button();
  run({finger(SDL_FINGERDOWN, at)});
  input.cancelTouches(driver.runtime());
  run({finger(SDL_FINGERUP, at)});
  EXPECT_EQ(*taps, 0) << "the cancelled finger taps nothing, even lifting afterwards";
  run({finger(SDL_FINGERDOWN, at, 9), finger(SDL_FINGERUP, at, 9)});
  EXPECT_EQ(*taps, 1) << "the next finger counts";

  // A cancel of touches while the mouse button is down leaves its click to land.
  run({mouseButton(SDL_MOUSEBUTTONDOWN, at)});
  input.cancelTouches(driver.runtime());
  run({mouseButton(SDL_MOUSEBUTTONUP, at)});
  EXPECT_EQ(*taps, 2);
}

TEST_F(PointerInputTest, ATouchDragScrollsAndFlingsAsTheMouseDoes) {
  // A list long enough to scroll, flicked up by a finger and then by the mouse.
  struct List {
    View body() const {
      std::vector<View> rows;
      for (int i = 0; i < 100; ++i)
        rows.push_back(Text("Line " + std::to_string(i)).frame(FrameSize{.height = 40}));
      return ScrollView(VStack(HorizontalAlignment::leading, 0, std::move(rows)));
    }
  };
  for (const bool touch : {true, false}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    TestDriver list{List{}, window};
    ManualAnimationClock moving;
    list.runtime().setAnimationClock(&moving);
    list.host().frame();
    const double top = list.find("Line 0")->frame.y();
    PointerInput pointer;
    Uint32 ticks = 1000;
    const auto send = [&](SDL_Event event) {
      event.common.timestamp = ticks;
      pointer.deliver(event, window, list.runtime(), moving.now(), ticks);
    };
    send(touch ? finger(SDL_FINGERDOWN, {200, 700}) : mouseButton(SDL_MOUSEBUTTONDOWN, {200, 700}));
    for (int step = 1; step <= 10; ++step) {
      ticks += 10;
      moving.advance(10ms);
      const Point at{200, 700 - 20.0 * step};  // 2000 points per second up
      send(touch ? finger(SDL_FINGERMOTION, at) : mouseMotion(at));
    }
    send(touch ? finger(SDL_FINGERUP, {200, 500}) : mouseButton(SDL_MOUSEBUTTONUP, {200, 500}));
    list.host().frame();
    EXPECT_NEAR(list.find("Line 0")->frame.y(), top - 200, 1) << "the drag follows";
    EXPECT_TRUE(list.runtime().isAnimating()) << "and flings on";
    list.runtime().setAnimationClock(nullptr);
  }
}

}  // namespace
}  // namespace ui
