#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

using std::chrono::milliseconds;

struct Form {
  State<std::string> name{""};
  View body() const {
    return VStack({TextField("Name", name.binding()), Button("Save", [] {}), Spacer()}).padding(20);
  }
};

// Whether the frame draws a caret: a 2-point-wide bar inside the field.
bool drawsCaret(TestDriver& driver) {
  std::optional<TreeNode> field;
  for (const TreeNode& node : driver.topLayer().nodes) {
    if (node.kind == "field") field = node;
  }
  if (!field) {
    ADD_FAILURE() << "no field";
    return false;
  }
  for (const DisplayCommand& command : driver.host().displayList().commands) {
    const auto* fill = std::get_if<FillCommand>(&command);
    if (fill != nullptr && fill->rect.width() == 2 && field->frame.intersects(fill->rect)) {
      return true;
    }
  }
  return false;
}

class CaretBlink : public ::testing::Test {
 protected:
  CaretBlink() { driver.host().animate(); }
  void advance(int ms) {
    driver.host().advance(milliseconds(ms));
    now += milliseconds(ms);
  }
  TestDriver driver{Form{}};
  AnimationClock::TimePoint now{};
};

TEST_F(CaretBlink, BlinksWhileTheFieldHasFocusAndShowsAfreshWhenEdited) {
  EXPECT_EQ(driver.runtime().nextFrameTime(), std::nullopt) << "no field has focus";
  ASSERT_TRUE(driver.tap("Name"));
  const struct {
    int at;
    bool shown;
  } blink[] = {{0, true},    {250, true},  {499, true},  {500, false},
               {999, false}, {1000, true}, {1600, false}};
  int elapsed = 0;
  for (const auto& c : blink) {
    advance(c.at - elapsed);
    elapsed = c.at;
    EXPECT_EQ(drawsCaret(driver), c.shown) << c.at << " ms";
    // Until 200 ms the tapped field's press is still fading: frames are due at once.
    if (c.at < 200) continue;
    EXPECT_EQ(driver.runtime().nextFrameTime(),
              AnimationClock::TimePoint{} + milliseconds(c.at / 500 * 500 + 500))
        << "the host wakes at the next blink, " << c.at << " ms";
  }
  driver.runtime().textInput("a");
  EXPECT_TRUE(drawsCaret(driver)) << "typing shows the caret at once";
  advance(499);
  EXPECT_TRUE(drawsCaret(driver)) << "and holds it for a whole half second";
}

TEST(CaretBlinkFrames, AFrameIsDueOnlyWhenTheCaretShowsOrHides) {
  ManualAnimationClock clock;
  TestDriver driver{Form{}};
  Runtime& runtime = driver.runtime();
  runtime.setAnimationClock(&clock);
  ASSERT_TRUE(driver.tap("Name"));
  clock.advance(milliseconds(250));
  EXPECT_TRUE(runtime.advanceAnimations()) << "the press has faded";
  const struct {
    int at;
    bool redraw;
  } steps[] = {{350, false}, {450, false}, {550, true}, {650, false}, {1050, true}, {1060, false}};
  int elapsed = 250;
  for (const auto& step : steps) {
    clock.advance(milliseconds(step.at - elapsed));
    elapsed = step.at;
    EXPECT_EQ(runtime.advanceAnimations(), step.redraw) << step.at << " ms";
  }
}

TEST_F(CaretBlink, NothingIsDueOnceFocusLeavesTheFieldOrRestsOnAButton) {
  ASSERT_TRUE(driver.tap("Name"));
  advance(300);  // past the press's fade
  ASSERT_TRUE(driver.runtime().nextFrameTime().has_value());
  driver.tapAt({380, 800});  // nothing there: editing ends
  EXPECT_EQ(driver.runtime().nextFrameTime(), std::nullopt);
  EXPECT_FALSE(drawsCaret(driver));

  driver.key(Key::tab);  // the field
  EXPECT_TRUE(driver.runtime().nextFrameTime().has_value());
  driver.key(Key::tab);  // the button: it has focus but no caret to blink
  EXPECT_EQ(driver.runtime().nextFrameTime(), std::nullopt);
  advance(2000);
  EXPECT_FALSE(driver.runtime().advanceAnimations()) << "an idle frame has nothing to draw";
}

TEST(CaretWithoutClock, IsShownSteadilyWhileFocused) {
  TestDriver driver{Form{}};
  ASSERT_TRUE(driver.tap("Name"));
  EXPECT_TRUE(drawsCaret(driver));
  EXPECT_EQ(driver.runtime().nextFrameTime(), std::nullopt) << "tests and previews never wait";
}

}  // namespace
}  // namespace ui
