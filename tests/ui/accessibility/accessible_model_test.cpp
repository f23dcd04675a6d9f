/*
 * Tests accessibleModel, which flattens the driver's layered view tree into a list of
 * AccessibleItem entries. Item 0 is the window frame, parents and children are indexes into that
 * list, and each item has a key. ReaderPage covers the role, name and state given to each kind of
 * view. Other tests check that keys hold across rebuilds, that a field's text and focus are read,
 * that private values are marked, that off-screen rows are not showing, that an alert is a second
 * layer, and that a leaving layer is skipped. Most tests use readerModel, and the last one calls
 * accessibleModel directly with hand-made layers.
 */
#include "ui/accessibility/accessible_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/accessibility/accessible_test_support.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

// Returns the first item with that name, or null. The checks below rely on names being unique on
// these pages.
const AccessibleItem* named(const AccessibleModel& model, const std::string& name) {
  for (const AccessibleItem& item : model.items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

// Collects role names as accessibleRoleName spells them, so the counts below compare strings such
// as "image".
std::vector<std::string> roleNames(const AccessibleModel& model) {
  std::vector<std::string> roles;
  for (const AccessibleItem& item : model.items) roles.emplace_back(accessibleRoleName(item.role));
  return roles;
}

// A page with one of everything a reader meets.
struct ReaderPage {
  State<std::string> email;
  View body() const {
    std::vector<View> tabs;
    // Two tabs are built, and only "First" is marked selected.
    for (const char* title : {"First", "Second"}) {
      tabs.push_back(Button(Text(title), [] {})
                         .accessibility({.role = AccessibilityRole::tab,
                                         .selected = std::string(title) == "First"}));
    }
    // The page mixes named and unnamed visuals: the rectangle is labelled as an image, while the
    // capsule and the "star.fill" image have no label. The test below expects only one image in
    // the model.
    return VStack(
        {Text("Title").accessibility({.role = AccessibilityRole::heading}), Text("Plain words"),
         Button(Text("Save"), [] {}), Button(Image("xmark"), [] {}).accessibilityLabel("Close"),
         Button(Image("moon.fill"), [] {})
             .accessibility(
                 {.label = "Dark appearance", .role = AccessibilityRole::toggle, .checked = true}),
         TextField("Email", email.binding()), SegmentedPicker({"Add", "Remove"}, 1, [](int) {}),
         Link(Text("Terms"), "https://example.org/terms"),
         Rectangle()
             .fill(Color::rgb(0, 0.5, 0))
             .frame(FrameSize{40, 20})
             .accessibility({.label = "A green card", .role = AccessibilityRole::image}),
         Capsule().fill(Color::rgb(0, 0, 1)).frame(FrameSize{10, 10}), Image("star.fill"),
         HStack(std::move(tabs)).accessibility({.role = AccessibilityRole::tabList})});
  }
};

TEST(AccessibleModel, EachKindOfViewIsReadWithItsRoleNameAndState) {
  TestDriver driver{View(ReaderPage{})};
  const AccessibleModel model = readerModel(driver);
  ASSERT_FALSE(model.items.empty());
  // Item 0 is the window frame, named by the title that readerModel passes.
  EXPECT_EQ(model.items[0].role, AccessibleRole::frame);
  EXPECT_EQ(model.items[0].name, "Window");

  struct Expected {
    const char* name;
    AccessibleRole role;
    bool actionable;
  };
  // The text entry is not actionable although it is focusable. The heading, the plain label and
  // the labelled image are not actionable either.
  const Expected expected[] = {
      {"Title", AccessibleRole::heading, false},
      {"Plain words", AccessibleRole::label, false},
      {"Save", AccessibleRole::pushButton, true},
      // Icon-only: named by the label given from outside.
      {"Close", AccessibleRole::pushButton, true},
      {"Dark appearance", AccessibleRole::toggleButton, true},
      // Named by its prompt, as it has neither visible text nor label.
      {"Email", AccessibleRole::entry, false},
      {"Add", AccessibleRole::radioButton, true},
      {"Remove", AccessibleRole::radioButton, true},
      {"Terms", AccessibleRole::link, true},
      {"A green card", AccessibleRole::image, false},
      {"First", AccessibleRole::pageTab, true},
      {"Second", AccessibleRole::pageTab, true},
  };
  for (const Expected& e : expected) {
    const AccessibleItem* item = named(model, e.name);
    ASSERT_NE(item, nullptr) << e.name;
    EXPECT_EQ(item->role, e.role) << e.name;
    EXPECT_EQ(item->actionable, e.actionable) << e.name;
    EXPECT_TRUE(item->states.showing) << e.name;
  }

  const AccessibleItem* toggle = named(model, "Dark appearance");
  EXPECT_TRUE(toggle->states.checkable && toggle->states.checked);
  EXPECT_TRUE(named(model, "Remove")->states.checked);
  EXPECT_FALSE(named(model, "Add")->states.checked);
  // parent is an index into items, hence the cast. The picker's options sit under a radio group.
  EXPECT_EQ(model.items[static_cast<size_t>(named(model, "Add")->parent)].role,
            AccessibleRole::radioGroup);
  EXPECT_TRUE(named(model, "First")->states.selected);
  EXPECT_FALSE(named(model, "Second")->states.selected);
  // The HStack marked as a tab list becomes the tabs' pageTabList parent.
  EXPECT_EQ(model.items[static_cast<size_t>(named(model, "First")->parent)].role,
            AccessibleRole::pageTabList);
  const AccessibleItem* entry = named(model, "Email");
  EXPECT_TRUE(entry->states.editable && entry->states.focusable);
  EXPECT_EQ(entry->placeholder, "Email");
  // The labelled rectangle's label also serves as its description.
  EXPECT_EQ(named(model, "A green card")->description, "A green card");

  // Shapes and icons that name nothing are not read; a labelled control's label is not read
  // again on its own.
  const std::vector<std::string> roles = roleNames(model);
  // Only the green card is an image, because the capsule and "star.fill" carry no label. Only Save
  // and Close are push buttons, because the labelled toggle reads as a toggle button.
  EXPECT_EQ(std::count(roles.begin(), roles.end(), "image"), 1);
  EXPECT_EQ(std::count(roles.begin(), roles.end(), "push button"), 2);
  for (const AccessibleItem& item : model.items) {
    // Save's inner text is not read again as a label of its own.
    EXPECT_FALSE(item.role == AccessibleRole::label && item.name == "Save");
  }
}

TEST(AccessibleModel, KeysStayWhileTheElementStaysAndDifferAcrossAccessibles) {
  TestDriver driver{View(ReaderPage{})};
  const AccessibleModel first = readerModel(driver);
  driver.runtime().invalidate();
  const AccessibleModel second = readerModel(driver);
  ASSERT_EQ(first.items.size(), second.items.size());
  // Keys are compared by position, which relies on the rebuilt model keeping the same order.
  for (size_t i = 0; i < first.items.size(); ++i) {
    EXPECT_EQ(first.items[i].key, second.items[i].key) << first.items[i].name;
  }
  // There is one indexOfKey entry per distinct key, so a size equal to the item count means no two
  // items share a key.
  EXPECT_EQ(first.indexOfKey.size(), first.items.size()) << "every key is its own";
}

TEST(AccessibleModel, AFieldsValueIsReadAndAnEntryTypedIntoChangesIt) {
  TestDriver driver{View(ReaderPage{})};
  // Typing into the field also leaves it focused, as the last check shows.
  ASSERT_TRUE(driver.type("Email", "me@example.org"));
  const AccessibleModel model = readerModel(driver);
  const AccessibleItem* entry = named(model, "Email");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text, "me@example.org");
  EXPECT_TRUE(entry->states.focused);
}

TEST(AccessibleModel, PrivateValuesAreReadToTheReaderAndMarked) {
  // The private value is still read with its text and is only marked as private.
  TestDriver driver(VStack({Text("Balance"), Text("12.5 BDAG").privacySensitive()}));
  const AccessibleModel model = readerModel(driver);
  const AccessibleItem* value = named(model, "12.5 BDAG");
  const AccessibleItem* label = named(model, "Balance");
  ASSERT_NE(value, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(value->privacySensitive);
  EXPECT_FALSE(label->privacySensitive);
}

TEST(AccessibleModel, WhatIsScrolledOutOfViewIsNotShowing) {
  std::vector<View> rows;
  for (int i = 0; i < 40; ++i) {
    // 40 rows of 60 points make 2400 points, far taller than the 600-point window, so Row 39 lies
    // well below view.
    rows.push_back(Text("Row " + std::to_string(i)).frame(FrameSize{.height = 60}));
  }
  TestDriver driver(ScrollView(VStack(std::move(rows))), {390, 600});
  const AccessibleModel model = readerModel(driver);
  const AccessibleItem* first = named(model, "Row 0");
  const AccessibleItem* last = named(model, "Row 39");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(first->states.showing);
  EXPECT_FALSE(last->states.showing);
  // The rows' parent is the scroll pane, because the VStack adds no item of its own between them.
  EXPECT_EQ(model.items[static_cast<size_t>(first->parent)].role, AccessibleRole::scrollPane);
}

struct WarningPage {
  State<bool> shown{false};
  View body() const {
    return VStack({Button(Text("Warn"), [s = shown] { s.set(true); })})
        .alert(shown.get() ? std::optional<AlertContent>(
                                 AlertContent{"warning", "Not saved", "Try again later.", "OK"})
                           : std::nullopt,
               [s = shown] { s.set(false); });
  }
};

TEST(AccessibleModel, AnAlertIsAModalAlertWithItsTitleAndMessageAboveTheContent) {
  TestDriver driver{View(WarningPage{})};
  ASSERT_TRUE(driver.tap("Warn"));
  driver.settle();
  const AccessibleModel model = readerModel(driver);
  // The window's children are its layers in order: content first, then the alert above it.
  const std::vector<int>& layers = model.items[0].children;
  ASSERT_EQ(layers.size(), 2u);
  const AccessibleItem& content = model.items[static_cast<size_t>(layers[0])];
  const AccessibleItem& alert = model.items[static_cast<size_t>(layers[1])];
  EXPECT_EQ(content.role, AccessibleRole::panel);
  EXPECT_EQ(alert.role, AccessibleRole::alert);
  EXPECT_TRUE(alert.states.modal);
  EXPECT_EQ(alert.name, "Not saved");
  EXPECT_EQ(alert.description, "Try again later.");
  const AccessibleItem* ok = named(model, "OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->role, AccessibleRole::pushButton);
}

TEST(AccessibleModel, APresentationKeepsItsKeyWhileOneBelowItLeaves) {
  // Builds a window-sized layer with an empty tree, the given kind and the given leaving flag.
  const auto layer = [](Layer::Kind kind, bool leaving) {
    TreeLayer tree{kind, Rect{{0, 0}, {390, 844}}, {}};
    tree.leaving = leaving;
    return tree;
  };
  const Size window{390, 844};
  // The sheet between content and alert is leaving, as it would be during its exit animation.
  const AccessibleModel whileLeaving =
      accessibleModel({layer(Layer::Kind::content, false), layer(Layer::Kind::sheet, true),
                       layer(Layer::Kind::alert, false)},
                      window, "Window");
  const AccessibleModel afterwards = accessibleModel(
      {layer(Layer::Kind::content, false), layer(Layer::Kind::alert, false)}, window, "Window");
  ASSERT_EQ(whileLeaving.items[0].children.size(), 2u) << "the leaving sheet is not read";
  ASSERT_EQ(afterwards.items[0].children.size(), 2u);
  // Content and alert keep the same keys with or without the leaving sheet, so the alert's key
  // does not depend on a layer below it.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(whileLeaving.items[static_cast<size_t>(whileLeaving.items[0].children[i])].key,
              afterwards.items[static_cast<size_t>(afterwards.items[0].children[i])].key);
  }
}

}  // namespace
}  // namespace ui
