/*
 * Tests AtkAccessibles, which turns an AccessibleModel into ATK objects under an application root
 * and sends reader requests back to an AccessibleActions host. RecordedActions plays the host: it
 * logs activations and text replacements and gives a fixed window origin. Each test builds
 * ProfileForm in a driver, feeds its reader model through update, and walks the object tree with
 * findNamed. The tests check roles, interfaces, states, parent and index agreement, screen
 * extents, that actions and edits reach the host with the item's key, and that a later update
 * sends add, remove and insert signals on objects readers already hold.
 */
#include "ui/accessibility/atk_accessibles.h"

#include <atk/atk.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/accessibility/accessible_test_support.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

// The host's side, recording what readers asked for.
struct RecordedActions final : AccessibleActions {
  // Keys of the items that readers activated, in order.
  std::vector<std::uint64_t> activated;
  // Each edit as the item's key and the full text that the edit would leave.
  std::vector<std::pair<std::uint64_t, std::string>> replaced;
  bool activate(std::uint64_t key) override {
    activated.push_back(key);
    return true;
  }
  // Focus requests are refused; no test here depends on them.
  bool grabFocus(std::uint64_t) override { return false; }
  bool replaceText(std::uint64_t key, const std::string& text) override {
    replaced.emplace_back(key, text);
    return true;
  }
  // This fixed origin is added to frames when extents are asked for in screen coordinates.
  Point windowOrigin() override { return {100, 50}; }
};

struct ProfileForm {
  // The name starts as "abc" so the text queries below have something to read.
  State<std::string> name{std::string("abc")};
  State<int> screen{0};
  View body() const {
    return VStack(
        {Text("Profile").accessibility({.role = AccessibilityRole::heading}),
         Button(Image("xmark"), [] {}).accessibilityLabel("Close"),
         Button(Text("Next"), [s = screen] { s.set(s.get() + 1); }),
         TextField("Name", name.binding()),
         Text("Screen " + std::to_string(screen.get())).id(std::to_string(screen.get()))});
  }
};

// Searches depth first and returns the first object whose name matches. Each child reference is
// released before returning, so the caller does not own the result.
AtkObject* findNamed(AtkObject* object, const std::string& name) {
  if (atk_object_get_name(object) == name) return object;
  const int count = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < count; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    AtkObject* found = child ? findNamed(child, name) : nullptr;
    if (child) g_object_unref(child);
    if (found) return found;
  }
  return nullptr;
}

// Takes a reference to the state set only long enough to test it.
bool hasState(AtkObject* object, AtkStateType state) {
  AtkStateSet* set = atk_object_ref_state_set(object);
  const bool has = atk_state_set_contains_state(set, state);
  g_object_unref(set);
  return has;
}

// Returns 0 when no item has the name, and unlike the model tests' lookup it does not fail the
// test.
std::uint64_t keyNamed(const AccessibleModel& model, const std::string& name) {
  for (const AccessibleItem& item : model.items) {
    if (item.name == name) return item.key;
  }
  return 0;
}

TEST(AtkAccessibles, TheApplicationHoldsTheWindowAndEachAccessibleAnswersAsItsRoleNeeds) {
  TestDriver driver{View(ProfileForm{})};
  RecordedActions actions;
  AtkAccessibles accessibles("Window", actions);
  accessibles.update(readerModel(driver));

  AtkObject* root = accessibles.root();
  EXPECT_EQ(atk_object_get_role(root), ATK_ROLE_APPLICATION);
  EXPECT_STREQ(atk_object_get_name(root), "Window");
  ASSERT_EQ(atk_object_get_n_accessible_children(root), 1);
  // This reference is released at the end of the test.
  AtkObject* window = atk_object_ref_accessible_child(root, 0);
  EXPECT_EQ(atk_object_get_role(window), ATK_ROLE_FRAME);
  EXPECT_EQ(atk_object_get_parent(window), root);
  EXPECT_TRUE(ATK_IS_WINDOW(window));

  struct Expected {
    const char* name;
    AtkRole role;
    bool action;
    bool text;
  };
  const Expected expected[] = {
      {"Profile", ATK_ROLE_HEADING, false, false}, {"Close", ATK_ROLE_PUSH_BUTTON, true, false},
      {"Next", ATK_ROLE_PUSH_BUTTON, true, false}, {"Name", ATK_ROLE_ENTRY, false, true},
      {"Screen 0", ATK_ROLE_LABEL, false, false},
  };
  for (const Expected& e : expected) {
    AtkObject* object = findNamed(root, e.name);
    ASSERT_NE(object, nullptr) << e.name;
    EXPECT_EQ(atk_object_get_role(object), e.role) << e.name;
    EXPECT_EQ(ATK_IS_ACTION(object), e.action) << e.name;
    EXPECT_EQ(ATK_IS_TEXT(object), e.text) << e.name;
    EXPECT_EQ(ATK_IS_EDITABLE_TEXT(object), e.text) << e.name;
    EXPECT_TRUE(hasState(object, ATK_STATE_SHOWING)) << e.name;
    // Every object knows its place: its parent lists it where it says it is.
    AtkObject* parent = atk_object_get_parent(object);
    ASSERT_NE(parent, nullptr) << e.name;
    // The object's index in its parent, fed back to the parent, must return the same object.
    AtkObject* again =
        atk_object_ref_accessible_child(parent, atk_object_get_index_in_parent(object));
    EXPECT_EQ(again, object) << e.name;
    g_object_unref(again);
  }
  AtkObject* close = findNamed(root, "Close");
  EXPECT_TRUE(hasState(close, ATK_STATE_FOCUSABLE));
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(close), 0), "click");

  // Extents are the frame, moved by the window's place on the screen when asked so.
  const AccessibleItem* item = accessibles.model().find(keyNamed(accessibles.model(), "Next"));
  gint x = 0, y = 0, width = 0, height = 0;
  atk_component_get_extents(ATK_COMPONENT(findNamed(root, "Next")), &x, &y, &width, &height,
                            ATK_XY_SCREEN);
  // Screen coordinates add the host's origin of (100, 50), so x and y are offset while the width
  // stays the frame's width.
  EXPECT_EQ(x, static_cast<gint>(item->frame.x()) + 100);
  EXPECT_EQ(y, static_cast<gint>(item->frame.y()) + 50);
  EXPECT_EQ(width, static_cast<gint>(item->frame.width()));
  g_object_unref(window);
}

TEST(AtkAccessibles, ActionsAndEditsGoToTheHostForTheirAccessible) {
  TestDriver driver{View(ProfileForm{})};
  RecordedActions actions;
  AtkAccessibles accessibles("Window", actions);
  accessibles.update(readerModel(driver));
  const AccessibleModel& model = accessibles.model();

  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(findNamed(accessibles.root(), "Next")), 0));
  ASSERT_EQ(actions.activated.size(), 1u);
  EXPECT_EQ(actions.activated[0], keyNamed(model, "Next"));

  AtkObject* entry = findNamed(accessibles.root(), "Name");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(entry)), 3);
  gchar* middle = atk_text_get_text(ATK_TEXT(entry), 1, 2);
  EXPECT_STREQ(middle, "b");
  g_free(middle);
  // Each edit is sent to the host as the whole resulting text, built from the model's text "abc",
  // which the recording host never changes. Inserting "Q" at 1 gives "aQbc" and moves position
  // from 1 to 2, and deleting 0 to 2 leaves "c".
  atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(entry), "xyz");
  gint position = 1;
  atk_editable_text_insert_text(ATK_EDITABLE_TEXT(entry), "Q", 1, &position);
  atk_editable_text_delete_text(ATK_EDITABLE_TEXT(entry), 0, 2);
  const std::uint64_t key = keyNamed(model, "Name");
  const std::vector<std::pair<std::uint64_t, std::string>> expected = {
      {key, "xyz"}, {key, "aQbc"}, {key, "c"}};
  EXPECT_EQ(actions.replaced, expected);
  EXPECT_EQ(position, 2);
}

TEST(AtkAccessibles, ChangesBetweenFramesReachTheObjectsReadersHold) {
  TestDriver driver{View(ProfileForm{})};
  RecordedActions actions;
  AtkAccessibles accessibles("Window", actions);
  accessibles.update(readerModel(driver));

  AtkObject* old = findNamed(accessibles.root(), "Screen 0");
  ASSERT_NE(old, nullptr);
  // The extra reference keeps the object alive after it leaves the tree, so its defunct state can
  // be checked.
  g_object_ref(old);  // as the bridge does for an object a reader knows
  AtkObject* parent = atk_object_get_parent(old);
  int added = 0;
  int removed = 0;
  // The unary plus turns the captureless lambda into a plain function pointer for G_CALLBACK.
  const auto counter =
      +[](AtkObject*, guint, gpointer, gpointer count) { ++*static_cast<int*>(count); };
  g_signal_connect(parent, "children-changed::add", G_CALLBACK(counter), &added);
  g_signal_connect(parent, "children-changed::remove", G_CALLBACK(counter), &removed);
  AtkObject* entry = findNamed(accessibles.root(), "Name");
  std::vector<std::string> inserted;
  g_signal_connect(entry, "text-insert",
                   G_CALLBACK(+[](AtkText*, gint, gint, gchar* text, gpointer list) {
                     static_cast<std::vector<std::string>*>(list)->push_back(text);
                   }),
                   &inserted);

  ASSERT_TRUE(driver.tap("Next"));
  ASSERT_TRUE(driver.type("Name", "new"));
  // One update covers both changes. The label replaced through its id counts as one add and one
  // remove, and the typed text is reported through text-insert.
  accessibles.update(readerModel(driver));
  EXPECT_EQ(added, 1);
  EXPECT_EQ(removed, 1);
  EXPECT_TRUE(hasState(old, ATK_STATE_DEFUNCT)) << "an accessible that left reads as gone";
  EXPECT_NE(findNamed(accessibles.root(), "Screen 1"), nullptr);
  EXPECT_EQ(inserted, std::vector<std::string>{"new"});
  // Drops the extra reference taken above.
  g_object_unref(old);
}

}  // namespace
}  // namespace ui
