#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

bool hasOpacity(const DisplayList& list) {
  for (const DisplayCommand& command : list.commands) {
    if (std::holds_alternative<PushOpacityCommand>(command)) return true;
  }
  return false;
}

TEST(ButtonControl, PlainButtonDimsWhilePressedAndActsOnceOnReleaseInside) {
  int taps = 0;
  TestDriver driver(Button(Text("Press"), [&taps] { ++taps; }).buttonStyle(ButtonStyle::plain));
  const TreeNode label = *driver.find("Press");
  const Point centre{label.frame.midX(), label.frame.midY()};

  driver.runtime().pointerDown(centre);
  EXPECT_TRUE(hasOpacity(driver.host().displayList()));
  EXPECT_EQ(taps, 0) << "nothing happens until release";
  driver.runtime().pointerUp(centre);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(hasOpacity(driver.host().displayList()));

  driver.runtime().pointerDown(centre);
  driver.runtime().pointerUp({centre.x + 300, centre.y + 300});
  EXPECT_EQ(taps, 1) << "released outside: no action";
}

TEST(ButtonControl, DefaultStyleTintsLabelsWithoutTheirOwnColour) {
  TestDriver driver(
      VStack({Button("Tinted", [] {}), Button(Text("Own").foreground(Color::rgb(1, 0, 0)), [] {}),
              Button("Plain", [] {}).buttonStyle(ButtonStyle::plain)}));
  EXPECT_EQ(driver.find("Tinted")->color->hex(), Environment{}.tint().hex());
  EXPECT_EQ(driver.find("Own")->color->hex(), "#ff0000ff");
  EXPECT_EQ(driver.find("Plain")->color->hex(), "#000000ff");
}

struct FieldHost {
  KeyboardType keyboard = KeyboardType::defaultKeyboard;
  State<std::string> text{""};
  View body() const {
    return VStack(
        {TextField("Amount", text.binding()).keyboardType(keyboard), Text("value=" + text.get())});
  }
};

TEST(TextFieldControl, TypingWritesTheBindingAndTheCaretSurvivesRebuilds) {
  TestDriver driver(FieldHost{});
  ASSERT_TRUE(driver.type("Amount", "abc"));
  EXPECT_TRUE(driver.find("value=abc"));
  driver.runtime().key(Key::left);
  driver.runtime().invalidate();
  driver.tree();  // a rebuild between keystrokes
  driver.runtime().textInput("X");
  driver.tree();
  EXPECT_TRUE(driver.find("value=abXc"));
}

TEST(TextFieldControl, EditsByGraphemeAndSupportsSelectionClipboardAndHomeEnd) {
  TestDriver driver(FieldHost{});
  ASSERT_TRUE(driver.type("Amount", "a👍🏽b"));
  driver.runtime().key(Key::left);
  driver.runtime().key(Key::backspace);  // removes the whole emoji with its modifier
  driver.tree();
  EXPECT_TRUE(driver.find("value=ab"));

  driver.runtime().key(Key::home);
  driver.runtime().key(Key::right, {.shift = true});
  driver.runtime().key(Key::copy);
  EXPECT_EQ(driver.services().clipboard, "a");
  driver.runtime().key(Key::end);
  driver.runtime().key(Key::paste);
  driver.tree();
  EXPECT_TRUE(driver.find("value=aba"));
}

TEST(TextFieldControl, KeyboardKindIsAHintAndNeverFiltersPaste) {
  TestDriver driver(FieldHost{KeyboardType::numberPad});
  driver.services().clipboard = "12 abc €";
  ASSERT_TRUE(driver.type("Amount", ""));
  EXPECT_TRUE(driver.services().textInputActive);
  EXPECT_EQ(driver.services().lastKeyboard, KeyboardType::numberPad);
  driver.runtime().key(Key::paste);
  driver.tree();
  EXPECT_TRUE(driver.find("value=12 abc €"));
  for (const TreeNode& node : driver.topLayer().nodes) {
    if (node.kind == "field") {
      EXPECT_EQ(node.keyboard, "numberPad");
      EXPECT_EQ(node.placeholder, "Amount");
    }
  }
}

TEST(TextFieldControl, CompositionIsShownButNotCommittedUntilInput) {
  TestDriver driver(FieldHost{});
  ASSERT_TRUE(driver.type("Amount", "a"));
  driver.runtime().textComposition("ka", 2);
  driver.tree();
  EXPECT_TRUE(driver.find("value=a")) << "a composition is not the value yet";
  driver.runtime().textInput("か");
  driver.tree();
  EXPECT_TRUE(driver.find("value=aか"));
}

struct PickerHost {
  State<bool> moneyIn{true};
  View body() const {
    return VStack({SegmentedPicker<bool>(moneyIn.binding(), {{"In", true}, {"Out", false}}),
                   Text(moneyIn.get() ? "mode in" : "mode out")});
  }
};

TEST(PickerControl, TappingASegmentWritesTheBoundValueAndMarksItSelected) {
  TestDriver driver(PickerHost{});
  auto selectedSegments = [&] {
    std::vector<bool> flags;
    for (const TreeNode& node : driver.topLayer().nodes) {
      if (node.kind == "segment") flags.push_back(node.selected.value_or(false));
    }
    return flags;
  };
  EXPECT_EQ(selectedSegments(), (std::vector<bool>{true, false}));
  ASSERT_TRUE(driver.tap("Out"));
  EXPECT_TRUE(driver.find("mode out"));
  EXPECT_EQ(selectedSegments(), (std::vector<bool>{false, true}));
}

TEST(LinkControl, LinkHandsTheAddressToTheSystemAndShareLinkOpensThePanel) {
  int referred = 0;
  TestDriver driver(VStack(
      {Link(Text("Terms"), "https://example.org/terms"),
       ShareLink("https://example.org/rewards", Text("Refer"), [&referred] { ++referred; })}));
  ASSERT_TRUE(driver.tap("Terms"));
  EXPECT_EQ(driver.services().openedURLs, (std::vector<std::string>{"https://example.org/terms"}));

  ASSERT_TRUE(driver.tap("Refer"));
  EXPECT_EQ(referred, 1);
  ASSERT_EQ(driver.topLayer().kind, Layer::Kind::share);
  EXPECT_EQ(driver.topLayer().url, "https://example.org/rewards");
  EXPECT_TRUE(driver.find("https://example.org/rewards"));
  ASSERT_TRUE(driver.tap("Copy link"));
  EXPECT_EQ(driver.services().clipboard, "https://example.org/rewards");
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::content);

  ASSERT_TRUE(driver.tap("Refer"));
  ASSERT_TRUE(driver.tap("Open in browser"));
  EXPECT_EQ(driver.services().openedURLs.back(), "https://example.org/rewards");
}

TEST(ScrollControl, WheelScrollsAndTapBringsAnOffscreenTargetIntoView) {
  std::vector<View> rows;
  for (int i = 0; i < 40; ++i) {
    rows.push_back(Text("Row " + std::to_string(i)).frame(FrameSize{200, 50}));
  }
  int tapped = 0;
  rows.push_back(Button("Bottom", [&tapped] { ++tapped; }));
  TestDriver driver(ScrollView(VStack(HorizontalAlignment::center, 0, std::move(rows))),
                    {390, 400});
  const double top = driver.find("Row 0")->frame.y();
  driver.runtime().scrollWheel({100, 100}, 0, 120);
  EXPECT_EQ(driver.find("Row 0")->frame.y(), top - 120);
  ASSERT_TRUE(driver.tap("Bottom"));
  EXPECT_EQ(tapped, 1);
  EXPECT_LE(driver.find("Bottom")->frame.maxY(), 400);
}

TEST(PrivacyMarking, MarksEveryNodeBelowIt) {
  TestDriver driver(VStack({Text("secret").privacySensitive(), Text("open")}));
  EXPECT_TRUE(driver.find("secret")->privacySensitive);
  EXPECT_FALSE(driver.find("open")->privacySensitive);
}

}  // namespace
}  // namespace ui
