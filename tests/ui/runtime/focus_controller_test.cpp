/*
 * Tests FocusController on its own, without a runtime or views: each test builds a fresh
 * FocusFixture and drives the controller through direct calls. The fixture owns four empty
 * elements as controls, puts the first three in a tab order, and counts every repaint the
 * controller asks for through its callback. The tests cover Tab and Shift+Tab walking the order
 * and wrapping, when the focus ring shows, starting and ending text input with a keyboard type
 * through RecordingServices, and caret blink phases read from a ManualAnimationClock.
 */
#include "ui/runtime/focus_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "ui/layout/empty_element.h"

namespace ui {
namespace {

using std::chrono::milliseconds;

// Three buttons in reading order, a fourth control that is not in the order (covered by a sheet),
// and a focus controller counting the repaints it asks for.
struct FocusFixture {
  RecordingServices services;
  int repaints = 0;
  // Members are built in declaration order, so services and repaints exist before the controller
  // that is handed them; each repaint request adds one to the counter.
  FocusController focus{services, [this] { ++repaints; }};
  std::vector<std::unique_ptr<EmptyElement>> controls;
  std::vector<Element*> order;
  FocusFixture() {
    for (int i = 0; i < 4; ++i) {
      // Each control gets its own child identity, 0 to 3, under a default Identity, so id(i) tells
      // them apart.
      controls.push_back(std::make_unique<EmptyElement>(Identity{}.child(static_cast<uint64_t>(i)),
                                                        std::make_shared<Environment>()));
    }
    // Only controls 0 to 2 go into the order; control 3 stays out of it to stand for a control a
    // sheet covers. The raw pointers stay valid because the unique_ptrs in controls own the
    // elements for the fixture's lifetime.
    for (int i = 0; i < 3; ++i) order.push_back(controls[static_cast<size_t>(i)].get());
  }
  Identity id(int i) const { return controls[static_cast<size_t>(i)]->id(); }
};

TEST(FocusController, TabAndShiftTabWalkTheOrderAndWrapAroundAtEitherEnd) {
  struct Case {
    const char* name;
    std::optional<int> from;  // the focused control, if any
    bool backwards;
    int to;
  };
  const Case cases[] = {
      {"from nothing, Tab starts at the first", std::nullopt, false, 0},
      {"from nothing, Shift+Tab starts at the last", std::nullopt, true, 2},
      {"Tab moves one along", 0, false, 1},
      {"Shift+Tab moves one back", 2, true, 1},
      {"Tab from the last wraps to the first", 2, false, 0},
      {"Shift+Tab from the first wraps to the last", 0, true, 2},
      {"from a control not in the order, Tab starts at the first", 3, false, 0},
      {"from a control not in the order, Shift+Tab starts at the last", 3, true, 2},
  };
  for (const Case& c : cases) {
    FocusFixture f;
    if (c.from) {
      Element* from = f.controls[static_cast<size_t>(*c.from)].get();
      // Moving through a one-element order focuses exactly that control, which sets up the
      // starting point for the case.
      f.focus.move({from}, false);
    }
    // For example, from control 2 going forwards there is no next entry, so the walk wraps to
    // index 0. From control 3, which is not in the order, it starts fresh at either end.
    Element* target = f.focus.move(f.order, c.backwards);
    ASSERT_NE(target, nullptr) << c.name;
    EXPECT_EQ(target->id(), f.id(c.to)) << c.name;
    EXPECT_TRUE(f.focus.isFocused(f.id(c.to))) << c.name;
    EXPECT_FALSE(f.focus.isEditing()) << c.name << ": a button takes no text input";
  }
  // An empty order yields nullptr, leaves nothing focused, and requests no repaint.
  FocusFixture empty;
  EXPECT_EQ(empty.focus.move({}, false), nullptr);
  EXPECT_FALSE(empty.focus.focused());
  EXPECT_EQ(empty.repaints, 0);
}

TEST(FocusController, TheRingShowsOnTheKeyboardsControlUntilAPointerGoesDown) {
  FocusFixture f;
  f.focus.move(f.order, false);
  EXPECT_TRUE(f.focus.showsFocusRing(f.id(0)));
  EXPECT_FALSE(f.focus.showsFocusRing(f.id(1)));
  // The first keyboard move asks for one repaint so the ring gets drawn.
  EXPECT_EQ(f.repaints, 1);
  f.focus.hideRing();
  EXPECT_FALSE(f.focus.showsFocusRing(f.id(0)));
  EXPECT_TRUE(f.focus.isFocused(f.id(0))) << "the focus stays where it was";
  EXPECT_EQ(f.repaints, 2);
  f.focus.hideRing();
  EXPECT_EQ(f.repaints, 2) << "no ring, nothing to repaint";
  // A field focused by a tap shows no ring; Tab brings it back.
  f.focus.focusField(f.id(1), KeyboardType::decimalPad);
  EXPECT_FALSE(f.focus.showsFocusRing(f.id(1)));
  // id(1) sits at index 1 of the order, so a forward move goes to id(2), and the keyboard move
  // shows the ring again.
  f.focus.move(f.order, false);
  EXPECT_TRUE(f.focus.showsFocusRing(f.id(2)));
}

TEST(FocusController, AFieldStartsTextInputWithItsKeyboardAndAButtonEndsIt) {
  FocusFixture f;
  f.focus.focusField(f.id(0), KeyboardType::decimalPad);
  EXPECT_TRUE(f.services.textInputActive);
  EXPECT_EQ(f.services.lastKeyboard, KeyboardType::decimalPad);
  EXPECT_TRUE(f.focus.isEditing());
  f.focus.move(f.order, false);
  EXPECT_FALSE(f.services.textInputActive) << "a button needs no keyboard";
  f.focus.focusField(f.id(2), KeyboardType::defaultKeyboard);
  // forget drops the focus and, because a field held it, also ends text input.
  f.focus.forget();
  EXPECT_FALSE(f.focus.focused());
  EXPECT_FALSE(f.services.textInputActive) << "a field that left the frame ends text input";
}

TEST(FocusController, TheCaretBlinksInPhasesFromTheLastEditAndEachBlinkIsDrawnOnce) {
  FocusFixture f;
  ManualAnimationClock clock;
  // A manual clock lets the test set exact times for the blink phases.
  f.focus.setAnimationClock(&clock);
  EXPECT_FALSE(f.focus.nextBlink()) << "nothing blinks without a field";
  f.focus.focusField(f.id(0), KeyboardType::defaultKeyboard);
  const auto start = clock.now();
  EXPECT_TRUE(f.focus.showsCaret(f.id(0)));
  EXPECT_FALSE(f.focus.showsCaret(f.id(1)));
  // The caret shows for 500 ms after focus. At 499 ms it still shows, at 500 ms it hides, and the
  // next change falls at 1000 ms.
  EXPECT_EQ(f.focus.nextBlink(), start + milliseconds(500));
  EXPECT_TRUE(f.focus.blinkedSinceLastAsked()) << "the first frame draws the caret";
  EXPECT_FALSE(f.focus.blinkedSinceLastAsked());
  clock.advance(milliseconds(499));
  EXPECT_TRUE(f.focus.showsCaret(f.id(0)));
  EXPECT_FALSE(f.focus.blinkedSinceLastAsked());
  clock.advance(milliseconds(1));
  EXPECT_FALSE(f.focus.showsCaret(f.id(0)));
  EXPECT_TRUE(f.focus.blinkedSinceLastAsked());
  EXPECT_FALSE(f.focus.blinkedSinceLastAsked());
  EXPECT_EQ(f.focus.nextBlink(), start + milliseconds(1000));
  // Typing shows the caret at once and blinks from there.
  clock.advance(milliseconds(200));
  // At 700 ms, restartBlink shows the caret again and moves the next blink to 1200 ms.
  f.focus.restartBlink();
  EXPECT_TRUE(f.focus.showsCaret(f.id(0)));
  EXPECT_EQ(f.focus.nextBlink(), clock.now() + milliseconds(500));
  // A button does not blink.
  f.focus.move(f.order, false);
  EXPECT_FALSE(f.focus.nextBlink());
  EXPECT_FALSE(f.focus.blinkedSinceLastAsked());
}

}  // namespace
}  // namespace ui
