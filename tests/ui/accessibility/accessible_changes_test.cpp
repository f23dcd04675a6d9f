/*
 * Tests accessibleChanges, which compares two reader models of one window and reports what a
 * reader must be told. Each test builds TwoScreens in a TestDriver and takes readerModel before
 * and after an action: a tab key, a tap, typing or an alert. It filters the resulting changes by
 * kind with ofKind. keyOf maps a visible name back to an item's key, which the tests expect to
 * stay the same across frames while the element stays.
 */
#include "ui/accessibility/accessible_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/accessibility/accessible_test_support.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

using Kind = AccessibleChange::Kind;

// Returns the key of the first item with that name. A missing name fails the test and returns 0.
std::uint64_t keyOf(const AccessibleModel& model, const std::string& name) {
  for (const AccessibleItem& item : model.items) {
    if (item.name == name) return item.key;
  }
  ADD_FAILURE() << "no accessible named " << name;
  return 0;
}

// Keeps the order that accessibleChanges gave, so positions in the result follow that order.
std::vector<AccessibleChange> ofKind(const std::vector<AccessibleChange>& changes, Kind kind) {
  std::vector<AccessibleChange> found;
  for (const AccessibleChange& change : changes) {
    if (change.kind == kind) found.push_back(change);
  }
  return found;
}

// Two screens behind two tabs, a toggle, a field and an alert: what a window tells readers.
struct TwoScreens {
  // screen picks which page the scroll view shows. The page's id is the screen number, so
  // switching screens replaces the page instead of updating it in place.
  State<int> screen{0};
  State<bool> on{false};
  State<bool> warned{false};
  State<std::string> note;
  View body() const {
    View page = screen.get() == 0
                    ? View(VStack({Text("First page"), Text("Its words")}))
                    : View(VStack({Text("Second page"), TextField("Note", note.binding())}));
    // The toggle's label replaces its image name for readers, and checked follows on at each
    // build. The alert exists only while warned is true, and dismissing it sets warned back to
    // false.
    return VStack({Button(Text("One"), [s = screen] { s.set(0); }),
                   Button(Text("Two"), [s = screen] { s.set(1); }),
                   Button(Image("moon.fill"), [o = on] { o.set(!o.get()); })
                       .accessibility({.label = "Switch",
                                       .role = AccessibilityRole::toggle,
                                       .checked = on.get()}),
                   Button(Text("Warn"), [w = warned] { w.set(true); }),
                   ScrollView(page.id(std::to_string(screen.get())))})
        .alert(warned.get()
                   ? std::optional<AlertContent>(AlertContent{"w", "Careful", "Really.", "OK"})
                   : std::nullopt,
               [w = warned] { w.set(false); });
  }
};

TEST(AccessibleChanges, AnUnchangedFrameTellsNothing) {
  TestDriver driver{View(TwoScreens{})};
  const AccessibleModel before = readerModel(driver);
  // invalidate forces a rebuild with no state changed, so the empty result shows that rebuilding
  // alone reports nothing.
  driver.runtime().invalidate();
  EXPECT_TRUE(accessibleChanges(before, readerModel(driver)).empty());
}

TEST(AccessibleChanges, ASwitchedScreenIsToldAsTheTopOfWhatLeftAndWhatCame) {
  TestDriver driver{View(TwoScreens{})};
  const AccessibleModel before = readerModel(driver);
  ASSERT_TRUE(driver.tap("Two"));
  const AccessibleModel after = readerModel(driver);
  const auto changes = accessibleChanges(before, after);
  const auto removed = ofKind(changes, Kind::childRemoved);
  const auto added = ofKind(changes, Kind::childAdded);
  // The scroll pane keeps its place; its content is new. Only the texts directly below the
  // pane are told, not what lies deeper in them.
  ASSERT_EQ(removed.size(), 2u);
  // Of the two removals, only the first is checked by key.
  EXPECT_EQ(removed[0].key, keyOf(before, "First page"));
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].key, keyOf(after, "Second page"));
  EXPECT_EQ(added[0].index, 0);
  EXPECT_EQ(added[1].key, keyOf(after, "Note"));
  EXPECT_EQ(added[1].index, 1);
  // Both sides share one parent, the scroll pane, and the next line shows that parent is still
  // present in the new model.
  EXPECT_EQ(added[0].parent, removed[0].parent);
  EXPECT_NE(after.find(added[0].parent), nullptr);
}

TEST(AccessibleChanges, TabMovesFocusAndTheControlLeftLosesIt) {
  TestDriver driver{View(TwoScreens{})};
  const AccessibleModel start = readerModel(driver);
  // The first tab focuses "One", the first control in the stack.
  driver.key(Key::tab);
  const AccessibleModel first = readerModel(driver);
  const auto gained = ofKind(accessibleChanges(start, first), Kind::focused);
  ASSERT_EQ(gained.size(), 1u);
  EXPECT_EQ(gained[0].key, keyOf(first, "One"));

  driver.key(Key::tab);
  const AccessibleModel second = readerModel(driver);
  const auto changes = accessibleChanges(first, second);
  const auto moved = ofKind(changes, Kind::focused);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].key, keyOf(second, "Two"));
  // Losing focus is reported as a focused state turning false on the old control. Its key is
  // looked up in the earlier model, which works because keys persist.
  const auto lost = ofKind(changes, Kind::stateChanged);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].key, keyOf(first, "One"));
  EXPECT_EQ(lost[0].state, AccessibleChange::State::focused);
  EXPECT_FALSE(lost[0].value);
  EXPECT_EQ(changes.back().kind, Kind::focused) << "focus is told last";
}

TEST(AccessibleChanges, AToggleTellsItsCheckedStateAndItsName) {
  TestDriver driver{View(TwoScreens{})};
  const AccessibleModel before = readerModel(driver);
  // The driver finds the button by its image name, while readers see it as "Switch".
  ASSERT_TRUE(driver.tap("moon.fill"));
  const auto changes = ofKind(accessibleChanges(before, readerModel(driver)), Kind::stateChanged);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].key, keyOf(before, "Switch"));
  EXPECT_EQ(changes[0].state, AccessibleChange::State::checked);
  // The value is true because on starts false, so one tap checks the toggle.
  EXPECT_TRUE(changes[0].value);
}

TEST(AccessibleChanges, TextTypedIntoAFieldIsToldWithWhatItWasAndIs) {
  TestDriver driver{View(TwoScreens{})};
  // The field exists only on the second screen, so the test switches to it first.
  ASSERT_TRUE(driver.tap("Two"));
  ASSERT_TRUE(driver.type("Note", "abc"));
  const AccessibleModel before = readerModel(driver);
  // The input goes to the field that driver.type left focused.
  driver.runtime().textInput("d");
  const auto changes = ofKind(accessibleChanges(before, readerModel(driver)), Kind::textChanged);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].key, keyOf(before, "Note"));
  EXPECT_EQ(changes[0].before, "abc");
  EXPECT_EQ(changes[0].after, "abcd");
}

TEST(AccessibleChanges, AnAlertShownIsAnnouncedAsAWindowAndGoneAsAChildRemoved) {
  TestDriver driver{View(TwoScreens{})};
  const AccessibleModel before = readerModel(driver);
  ASSERT_TRUE(driver.tap("Warn"));
  // Settling after the tap lets the alert appear in the tree before the model is read.
  driver.settle();
  const AccessibleModel shown = readerModel(driver);
  const auto changes = accessibleChanges(before, shown);
  const auto windows = ofKind(changes, Kind::windowShown);
  ASSERT_EQ(windows.size(), 1u);
  const AccessibleItem* alert = shown.find(windows[0].key);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->role, AccessibleRole::alert);
  const auto added = ofKind(changes, Kind::childAdded);
  ASSERT_EQ(added.size(), 1u);
  // The alert is added under the window itself, accessibleWindowKey, and not under the content.
  EXPECT_EQ(added[0].parent, accessibleWindowKey);

  ASSERT_TRUE(driver.dismiss());
  driver.settle();
  const auto gone = ofKind(accessibleChanges(shown, readerModel(driver)), Kind::childRemoved);
  ASSERT_EQ(gone.size(), 1u);
  // alert still points into shown, which is alive, so its key can be compared after the dismissal.
  EXPECT_EQ(gone[0].key, alert->key);
  EXPECT_EQ(gone[0].parent, accessibleWindowKey);
}

}  // namespace
}  // namespace ui
