/*
 * Drives whole pages through TestDriver with named keys and checks keyboard focus end to end. The
 * checks cover the Tab order across rows and scroll views, scrolling a focused control into view,
 * the drawn focus ring and its shape, Return and Space on buttons and fields, Escape on alerts and
 * sheets, and focus staying on the top layer. Helpers read the focused control's name and the
 * drawn rings from the driver's tree and display list. Each case builds a fresh driver, so focus
 * and counters start empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

// What the control with keyboard focus reads as: a field's placeholder, else the first text or
// icon drawn inside it. Empty when nothing on the top layer has focus.
std::string focusedName(TestDriver& driver) {
  // Only the top layer is searched, so a control on a covered layer never counts as focused.
  const std::vector<TreeNode>& nodes = driver.topLayer().nodes;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].focused) continue;
    if (nodes[i].kind == "field") return nodes[i].placeholder.value_or("");
    // A non-field control is named by the first later node that has text and whose origin lies
    // inside the control's frame.
    for (size_t j = i + 1; j < nodes.size(); ++j) {
      if (nodes[j].text && nodes[i].frame.contains(nodes[j].frame.origin)) return *nodes[j].text;
    }
    // The fallback keeps the node's kind, so a failing comparison still shows what took focus.
    return "(unnamed " + nodes[i].kind + ")";
  }
  return "";
}

std::optional<TreeNode> focusedNode(TestDriver& driver) {
  for (const TreeNode& node : driver.topLayer().nodes) {
    if (node.focused) return node;
  }
  return std::nullopt;
}

// The focus rings in what is drawn now: 2-point strokes in the system tint.
std::vector<StrokeCommand> focusRings(TestDriver& driver) {
  // The tree's result is unused; the call comes first so the display list is read after the
  // driver's own step.
  driver.tree();
  std::vector<StrokeCommand> rings;
  for (const DisplayCommand& command : driver.host().displayList().commands) {
    const auto* stroke = std::get_if<StrokeCommand>(&command);
    // Only strokes exactly 2 points wide in the default environment's tint count as rings; every
    // other stroke is skipped.
    if (stroke != nullptr && stroke->lineWidth == 2 &&
        stroke->paint == Paint{Environment{}.tint()}) {
      rings.push_back(*stroke);
    }
  }
  return rings;
}

// A row of two buttons of different heights (centred, so the taller one starts higher), a scroll
// view of many buttons that does not fit, and a button after it.
View rowsAndScrollingList() {
  std::vector<View> rows;
  // Twelve 60-point rows make 720 points inside a list framed to 200, so the list has to scroll
  // for Tab to reach every row.
  for (int i = 0; i < 12; ++i) {
    rows.push_back(Button("Row " + std::to_string(i), [] {}).frame(FrameSize{.height = 60}));
  }
  return VStack({HStack({Button("Short", [] {}), Button(Text("Tall").padding(20), [] {})}),
                 ScrollView(VStack(HorizontalAlignment::center, 0, std::move(rows)))
                     .frame(FrameSize{.height = 200}),
                 Button("After", [] {})});
}

TEST(KeyboardFocus, TabReadsRowsLeftToRightTakesAScrollViewAsOneBlockAndWraps) {
  // Built in a 390 by 600 window.
  TestDriver driver(rowsAndScrollingList(), {390, 600});
  std::vector<std::string> expected = {"Short", "Tall"};
  for (int i = 0; i < 12; ++i) expected.push_back("Row " + std::to_string(i));
  expected.push_back("After");

  // Row 0's frame before any Tab gives the top of the list's visible area.
  const Rect list = driver.find("Row 0")->frame;
  std::vector<std::string> visited;
  for (size_t i = 0; i < expected.size(); ++i) {
    driver.key("Tab");
    visited.push_back(focusedName(driver));
    const TreeNode focused = *focusedNode(driver);
    if (visited.back().starts_with("Row ")) {
      // Brought into view inside the list, which scrolls as focus moves down it.
      EXPECT_GE(focused.frame.y(), list.y() - 1) << visited.back();
      EXPECT_LE(focused.frame.maxY(), list.y() + 200 + 1) << visited.back();
    }
  }
  EXPECT_EQ(visited, expected);
  EXPECT_NE(driver.find("Row 0")->frame.y(), list.y()) << "the list scrolled to its last rows";

  // The 15 Tabs above visited every control, so the 16th wraps around.
  driver.key("Tab");
  EXPECT_EQ(focusedName(driver), "Short") << "Tab wraps to the first control";
  std::vector<std::string> backwards;
  // From Short, Shift+Tab wraps to After and then walks back, giving the expected list reversed.
  for (size_t i = 0; i < expected.size(); ++i) {
    driver.key("Shift+Tab");
    backwards.push_back(focusedName(driver));
  }
  EXPECT_EQ(backwards, std::vector<std::string>(expected.rbegin(), expected.rend()))
      << "Shift+Tab wraps to the last control and walks back";
}

// Both buttons add to the same counter through presses. The field's background is a rounded
// rectangle of radius 18, and Go is a plain-styled button drawn as a capsule.
struct SignUp {
  int* presses;
  State<std::string> name{""};
  View body() const {
    return VStack(
        {TextField("Name", name.binding())
             .padding()
             .background(
                 RoundedRectangle(18, CornerStyle::continuous).fill(Color::rgb(0.9, 0.9, 0.9))),
         Button(Text("Go").padding().background(Capsule().fill(Color::rgb(0.2, 0.6, 0.3))),
                [p = presses] { ++*p; })
             .buttonStyle(ButtonStyle::plain),
         Button("Plain", [p = presses] { ++*p; }), Text("name=" + name.get())});
  }
};

// A page that scrolls above a bar of two buttons: the page's content reaches on beneath the
// bar, but the bar is not in it.
View pageAboveABar() {
  // Twenty 60-point rows make 1200 points of page above a 50-point bar, in a 600-point window.
  std::vector<View> rows;
  for (int i = 0; i < 20; ++i) {
    rows.push_back(
        Button("Row " + std::to_string(i), [] {}).frame(FrameSize{.width = 390, .height = 60}));
  }
  return VStack(
      HorizontalAlignment::center, 0,
      {ScrollView(VStack(HorizontalAlignment::center, 0, std::move(rows))),
       HStack({Button("Home", [] {}), Button("Markets", [] {})}).frame(FrameSize{.height = 50})});
}

TEST(KeyboardFocus, ScrollingIntoViewMovesOnlyTheScrollViewsAControlIsIn) {
  TestDriver driver(pageAboveABar(), {390, 600});
  const double top = driver.find("Row 0")->frame.y();
  // Shift+Tab with nothing focused starts at the last control, which is the bar's Markets.
  driver.key("Shift+Tab");
  ASSERT_EQ(focusedName(driver), "Markets");
  EXPECT_EQ(driver.find("Row 0")->frame.y(), top) << "focus on the bar leaves the page";
  driver.key("Shift+Tab");
  ASSERT_EQ(focusedName(driver), "Home");
  EXPECT_EQ(driver.find("Row 0")->frame.y(), top);
  ASSERT_TRUE(driver.tap("Markets"));
  EXPECT_EQ(driver.find("Row 0")->frame.y(), top) << "so does a tap on it";

  // A control of the page is still brought out from under the bar (the tap ended keyboard
  // focus: backwards from nothing, then past the bar).
  const double barTop = driver.find("Home")->frame.y();
  // The tap ended keyboard focus, so the three presses land on Markets, then Home, then Row 19.
  for (int i = 0; i < 3; ++i) driver.key("Shift+Tab");
  ASSERT_EQ(focusedName(driver), "Row 19");
  // Row 19's bottom must come up to the bar's top, with 0.5 points of slack.
  EXPECT_LE(driver.find("Row 19")->frame.maxY(), barTop + 0.5);
  EXPECT_LT(driver.find("Row 0")->frame.y(), top);
}

TEST(KeyboardFocus, TheRingShowsOnlyAfterTheKeyboardMovedFocusAndFollowsEachControlsShape) {
  int presses = 0;
  TestDriver driver(SignUp{&presses});
  const TreeNode field = *driver.find("Name");
  ASSERT_TRUE(driver.tap("Name"));
  EXPECT_EQ(focusedName(driver), "Name");
  EXPECT_TRUE(focusRings(driver).empty()) << "a tap focuses the field without a ring";

  // Finds the first node of the given kind whose frame holds the control's origin and is at least
  // as wide, which is the drawn shape around it.
  const auto box = [&](std::string_view kind, const Rect& inside) {
    for (const TreeNode& node : driver.topLayer().nodes) {
      if (node.kind == kind && node.frame.contains(inside.origin) &&
          node.frame.width() >= inside.width()) {
        return node;
      }
    }
    ADD_FAILURE() << "no " << kind << " around the control";
    return TreeNode{};
  };
  const TreeNode fieldBox = box("shape", field.frame);
  ASSERT_EQ(fieldBox.shape->cornerRadius, 18);

  struct Expected {
    std::string key;
    std::string focused;
    Rect around;  // the drawn shape the ring surrounds
    ShapeOutline::Kind shape;
    double radius;
  };
  const TreeNode go = box("button", driver.find("Go")->frame);
  const TreeNode plain = box("button", driver.find("Plain")->frame);
  // The ring surrounds the shape 3 points further out, and a rounded rectangle's radius grows by
  // the same 3. For example, the field's 18 becomes 21 and the default button's 8 becomes 11,
  // while a capsule keeps a radius of 0.
  const std::vector<Expected> steps = {
      {"Tab", "Go", go.frame, ShapeOutline::Kind::capsule, 0},
      {"Shift+Tab", "Name", fieldBox.frame, ShapeOutline::Kind::roundedRectangle, 18 + 3},
      {"Tab", "Go", go.frame, ShapeOutline::Kind::capsule, 0},
      {"Tab", "Plain", plain.frame, ShapeOutline::Kind::roundedRectangle, 8 + 3},
  };
  for (const Expected& step : steps) {
    driver.key(step.key);
    EXPECT_EQ(focusedName(driver), step.focused) << step.key;
    const std::vector<StrokeCommand> rings = focusRings(driver);
    ASSERT_EQ(rings.size(), 1u) << step.focused;
    EXPECT_EQ(rings[0].rect, step.around.insetBy(-3, -3)) << step.focused;
    EXPECT_EQ(rings[0].shape.kind, step.shape) << step.focused;
    EXPECT_EQ(rings[0].shape.cornerRadius, step.radius) << step.focused;
    // Fields get text input; buttons do not.
    EXPECT_EQ(driver.services().textInputActive, step.focused == "Name") << step.focused;
  }
  EXPECT_EQ(presses, 0) << "moving focus presses nothing";

  // A press and release at this point hides the ring, whatever they land on.
  driver.runtime().pointerDown({5, 830});
  driver.runtime().pointerUp({5, 830});
  EXPECT_TRUE(focusRings(driver).empty()) << "a pointer hides the ring";
}

TEST(KeyboardFocus, ReturnAndSpacePressAFocusedButtonOnceAndReturnEndsEditing) {
  // Each key gets a fresh driver, so presses counts from zero for each one.
  for (const char* key : {"Return", "Space"}) {
    int presses = 0;
    TestDriver driver(SignUp{&presses});
    // The first Tab focuses the Name field, the second the Go button.
    driver.key("Tab");
    driver.key("Tab");
    ASSERT_EQ(focusedName(driver), "Go");
    driver.key(key);
    EXPECT_EQ(presses, 1) << key;
    EXPECT_EQ(focusedName(driver), "Go") << key << ": the button keeps focus";
  }

  int presses = 0;
  TestDriver driver(SignUp{&presses});
  driver.key("Tab");
  ASSERT_EQ(focusedName(driver), "Name");
  driver.runtime().textInput("Ada");
  // Space goes to the focused field and presses no button; Return then ends editing.
  driver.key("Space");
  driver.key("Return");
  EXPECT_EQ(focusedName(driver), "") << "Return ends editing";
  EXPECT_FALSE(driver.services().textInputActive);
  EXPECT_TRUE(driver.find("name=Ada")) << "what was typed stays";
  EXPECT_EQ(presses, 0) << "Return and Space in a field press no button";
}

struct FocusPresenter {
  int* confirmations;
  bool refuses = false;
  State<bool> sheet{false};
  State<std::optional<AlertContent>> alert{std::nullopt};
  View body() const {
    const Binding<bool> shown = sheet.binding();
    // The sheet builder captures a copy of this flag rather than the presenter.
    const bool locked = refuses;
    return VStack({Button("Open sheet", [shown] { shown.set(true); }),
                   Button("Warn",
                          [a = alert] {
                            a.set(AlertContent{"w", "Careful", "", "OK"});
                          })})
        .sheet(shown,
               [locked] {
                 return VStack({Text("In the sheet"), Button("Inside", [] {})})
                     .interactiveDismissDisabled(locked);
               })
        .alert(alert.get(), [a = alert, c = confirmations] {
          ++*c;
          a.set(std::nullopt);
        });
  }
};

TEST(KeyboardFocus, EscapeClosesAnAlertThroughItsButtonAndASheetOnlyWhenItMayBeSwipedAway) {
  struct Case {
    std::string opens;
    bool refuses;
    Layer::Kind presented;
    bool closes;
  };
  for (const Case& c : {Case{"Warn", false, Layer::Kind::alert, true},
                        Case{"Open sheet", false, Layer::Kind::sheet, true},
                        Case{"Open sheet", true, Layer::Kind::sheet, false}}) {
    int confirmations = 0;
    TestDriver driver(FocusPresenter{&confirmations, c.refuses});
    ASSERT_TRUE(driver.tap(c.opens));
    ASSERT_EQ(driver.topLayer().kind, c.presented) << c.opens;
    driver.key("Escape");
    EXPECT_EQ(driver.topLayer().kind, c.closes ? Layer::Kind::content : c.presented)
        << c.opens << (c.refuses ? " (refusing)" : "");
    // Escape on the alert goes through its button, so it confirms once; a sheet confirms nothing.
    EXPECT_EQ(confirmations, c.presented == Layer::Kind::alert ? 1 : 0) << c.opens;
  }
}

TEST(KeyboardFocus, OnlyTheTopLayerTakesFocusAndACoveredButtonCannotBePressed) {
  int confirmations = 0;
  TestDriver driver(FocusPresenter{&confirmations});
  driver.key("Tab");
  ASSERT_EQ(focusedName(driver), "Open sheet");
  // Return presses the focused Open sheet button.
  driver.key("Return");
  ASSERT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  // The content layer is now covered, so this second Return must not press Open sheet again, and
  // the tree keeps exactly two layers.
  driver.key("Return");
  EXPECT_EQ(driver.tree().size(), 2u) << "the covered button was not pressed again";

  // Tab keeps wrapping within the sheet, and no node on the content layer is ever focused.
  for (int i = 0; i < 3; ++i) {
    driver.key("Tab");
    EXPECT_EQ(focusedName(driver), "Inside") << "the sheet's only control, again and again";
    for (const TreeLayer& layer : driver.tree()) {
      if (layer.kind == Layer::Kind::content) {
        for (const TreeNode& node : layer.nodes) EXPECT_FALSE(node.focused);
      }
    }
  }
}

}  // namespace
}  // namespace ui
