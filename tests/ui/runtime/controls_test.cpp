#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ui/core/system_metrics.h"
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

TEST(ButtonControl, ReleasedOnAnotherButtonWithinDragSlopNeitherActs) {
  std::vector<std::string> tapped;
  // Two buttons side by side with no gap: a finger can leave one for the other by less than it
  // takes to start a drag.
  const auto button = [&tapped](std::string name) {
    return Button(Text(name).frame(FrameSize{.width = 100, .height = 44}),
                  [&tapped, name] { tapped.push_back(name); })
        .buttonStyle(ButtonStyle::plain);
  };
  TestDriver driver(HStack(VerticalAlignment::center, 0, {button("Left"), button("Right")}));
  std::vector<Rect> buttons;
  for (const TreeNode& node : driver.topLayer().nodes) {
    if (node.kind == "button") buttons.push_back(node.frame);
  }
  ASSERT_EQ(buttons.size(), 2u);
  const Rect left = buttons[0];
  const Rect right = buttons[1];
  const double gap = right.minX() - left.maxX();
  ASSERT_LT(gap + 4, metrics::dragSlop) << "the fixture's buttons are close enough";

  for (const bool rightToLeft : {false, true}) {
    const Point onLeft{left.maxX() - 2, left.midY()};
    const Point onRight{right.minX() + 2, right.midY()};
    driver.runtime().pointerDown(rightToLeft ? onRight : onLeft);
    driver.runtime().pointerUp(rightToLeft ? onLeft : onRight);
    driver.host().frame();
  }
  EXPECT_TRUE(tapped.empty()) << "only the button pressed may act, and the finger left it";

  driver.runtime().pointerDown({left.maxX() - 2, left.midY()});
  driver.runtime().pointerUp({left.maxX() - 5, left.midY()});
  EXPECT_EQ(tapped, std::vector<std::string>{"Left"}) << "released on the pressed one, it acts";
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

// Text enters a field as valid UTF-8 whatever the keyboard driver, the input method or the
// clipboard hands over: each byte that is not part of a character becomes U+FFFD, in the value
// (which the app sends and stores) and on screen.
TEST(TextFieldControl, BytesThatAreNotUtf8EnterAsReplacementCharacters) {
  enum class Door { typed, composedThenTyped, pasted };
  const struct {
    const char* name;
    Door door;
    std::string bytes;
    std::string value;
  } cases[] = {
      {"a byte no character starts with", Door::typed,
       "1\xff"
       "00",
       "1\uFFFD00"},
      {"a character cut short", Door::typed, "\xe2\x82", "\uFFFD\uFFFD"},
      {"an overlong form", Door::pasted,
       "\xc0\xaf"
       "5",
       "\uFFFD\uFFFD5"},
      {"a surrogate", Door::pasted, "\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"a lead byte before ASCII", Door::pasted, "\xc3(25", "\uFFFD(25"},
      {"composed, then committed", Door::composedThenTyped,
       "\xfe"
       "k",
       "\uFFFDk"},
      {"valid text", Door::pasted, "Zo\u00eb \U0001F4B8", "Zo\u00eb \U0001F4B8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDriver driver(FieldHost{});
    ASSERT_TRUE(driver.type("Amount", ""));
    switch (c.door) {
      case Door::typed:
        driver.runtime().textInput(c.bytes);
        break;
      case Door::composedThenTyped:
        driver.runtime().textComposition(c.bytes, 1);
        driver.tree();
        driver.runtime().textInput(c.bytes);
        break;
      case Door::pasted:
        driver.services().clipboard = c.bytes;
        driver.runtime().key(Key::paste);
        break;
    }
    driver.tree();
    EXPECT_TRUE(driver.find("value=" + c.value)) << "the binding holds the valid text";
    for (const TreeNode& node : driver.topLayer().nodes) {
      if (node.kind == "field") {
        EXPECT_EQ(node.text, c.value);
      }
    }
    // Typing on after it keeps the caret at the end of what entered.
    driver.runtime().textInput("!");
    driver.tree();
    EXPECT_TRUE(driver.find("value=" + c.value + "!"));
  }
}

// The composition is drawn inside the value: a tap beyond it means the value's characters there.
TEST(TextFieldControl, ATapWhileComposingLandsOnTheCharacterDrawnThere) {
  TestDriver driver(FieldHost{});
  ASSERT_TRUE(driver.type("Amount", "abcdef"));
  driver.runtime().key(Key::home);
  for (int i = 0; i < 3; ++i) driver.runtime().key(Key::right);
  driver.runtime().textComposition("XYZW", 4);
  driver.tree();
  TreeNode field;
  for (const TreeNode& node : driver.topLayer().nodes) {
    if (node.kind == "field") field = node;
  }
  const auto width = [&](std::string_view text) {
    return TextEngine::shared()
        .layout(text, *field.font, std::nullopt, 1, TextAlignment::leading)
        ->size()
        .width;
  };
  const double beforeE = width("abcXYZWd");
  const double afterE = width("abcXYZWde");
  driver.tapAt({field.frame.x() + beforeE + (afterE - beforeE) * 0.75, field.frame.midY()});
  driver.runtime().textInput("|");
  driver.tree();
  EXPECT_TRUE(driver.find("value=abcde|f"));
}

// A field whose value is read back from the tree, so a long value is never shaped as a label.
struct LongFieldHost {
  State<std::string> text{""};
  View body() const { return TextField("Note", text.binding()); }
};

TreeNode fieldNode(TestDriver& driver) {
  for (const TreeNode& node : driver.topLayer().nodes) {
    if (node.kind == "field") return node;
  }
  ADD_FAILURE() << "no field on screen";
  return {};
}

std::string fieldValue(TestDriver& driver) {
  return fieldNode(driver).text.value_or("");
}

// Grapheme boundaries the slow, obvious way: one cluster at a time from the start.
std::vector<size_t> graphemeBoundaries(std::string_view text) {
  std::vector<size_t> stops{0};
  for (size_t at = 0; at < text.size();) {
    at += std::max<size_t>(1, firstGrapheme(text.substr(at)).size());
    stops.push_back(at);
  }
  return stops;
}

std::string longMixedText() {
  std::string text;
  for (int i = 0; i < 150; ++i) {
    text += "Lend 0.25 ETH caf\u00e9 \U0001F44D\U0001F3FD \U0001F1FF\U0001F1E6 ";
    text += "\U0001F468\u200D\U0001F469\u200D\U0001F467 e\u0301 ";
  }
  return text;
}

// Where a tap lands, checked by typing a mark there. The reference positions are the widths of
// the text's beginnings, measured as labels.
TEST(TextFieldControl, ATapPutsTheCaretOnTheNearestGraphemeBoundary) {
  for (const std::string& text :
       {std::string("a\U0001F44D\U0001F3FDb\U0001F1FF\U0001F1E6 e\u0301x"), longMixedText()}) {
    TestDriver driver(LongFieldHost{State<std::string>{text}});
    const TreeNode field = fieldNode(driver);
    driver.tapAt({field.frame.midX(), field.frame.midY()});
    driver.runtime().key(Key::home);  // long text scrolls back to its start
    driver.tree();
    const auto prefixWidth = [&](size_t bytes) {
      return TextEngine::shared()
          .layout(text.substr(0, bytes), *field.font, std::nullopt, 1, TextAlignment::leading)
          ->size()
          .width;
    };
    const std::vector<size_t> stops = graphemeBoundaries(text);
    for (size_t i = 0; i + 1 < stops.size() && prefixWidth(stops[i + 1]) < field.frame.width();
         ++i) {
      const double x0 = prefixWidth(stops[i]);
      const double x1 = prefixWidth(stops[i + 1]);
      for (const auto& [fraction, expected] :
           {std::pair{0.2, stops[i]}, std::pair{0.8, stops[i + 1]}}) {
        driver.tapAt({field.frame.x() + x0 + (x1 - x0) * fraction, field.frame.midY()});
        driver.runtime().textInput("|");
        const std::string typed = fieldValue(driver);
        EXPECT_EQ(typed.find('|'), expected) << "grapheme " << i << " at " << fraction;
        driver.runtime().key(Key::backspace);
        ASSERT_EQ(fieldValue(driver), text);
      }
    }
  }
}

TEST(TextFieldControl, BackspaceAtTheEndOfALongMixedTextDeletesOneGraphemeCluster) {
  const struct {
    const char* label;
    std::string last;
  } cases[] = {
      {"joined family", "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
      {"flag", "\U0001F1FA\U0001F1F8"},
      {"thumbs up with a skin tone", "\U0001F44D\U0001F3FD"},
      {"letter with a combining accent", "e\u0301"},
      {"heart with emoji presentation", "\u2764\uFE0F"},
      {"a byte that is not UTF-8", "\xff"},
      {"a plain letter", "x"},
  };
  const std::string body = longMixedText();
  for (const auto& c : cases) {
    TestDriver driver(LongFieldHost{State<std::string>{body + c.last}});
    const TreeNode field = fieldNode(driver);
    driver.tapAt({field.frame.midX(), field.frame.midY()});
    driver.runtime().key(Key::end);
    driver.runtime().key(Key::backspace);
    EXPECT_TRUE(fieldValue(driver) == body) << c.label;
    // And forward delete at the start takes the first cluster only.
    driver.runtime().key(Key::home);
    driver.runtime().key(Key::deleteForward);
    EXPECT_TRUE(fieldValue(driver) == body.substr(1)) << c.label;
  }
}

// Arrow keys step one grapheme at a time, also across the places where a long line is laid out
// in separate segments.
TEST(TextFieldControl, ArrowKeysStepByGraphemeThroughALongText) {
  const std::string text = longMixedText();
  const std::vector<size_t> stops = graphemeBoundaries(text);
  TestDriver driver(LongFieldHost{State<std::string>{text}});
  const TreeNode field = fieldNode(driver);
  driver.tapAt({field.frame.midX(), field.frame.midY()});
  for (const size_t steps : {size_t{1}, size_t{37}, size_t{700}, stops.size() - 2}) {
    driver.runtime().key(Key::home);
    for (size_t i = 0; i < steps; ++i) driver.runtime().key(Key::right);
    driver.runtime().textInput("|");
    EXPECT_EQ(fieldValue(driver).find('|'), stops[steps]) << steps << " right";
    driver.runtime().key(Key::backspace);

    driver.runtime().key(Key::end);
    for (size_t i = 0; i < steps; ++i) driver.runtime().key(Key::left);
    driver.runtime().textInput("|");
    EXPECT_EQ(fieldValue(driver).find('|'), stops[stops.size() - 1 - steps]) << steps << " left";
    driver.runtime().key(Key::backspace);
    ASSERT_EQ(fieldValue(driver), text);
  }
}

// The field keeps its line laid out: finding where a tap lands or moving the caret lays out no
// text, and an edit of a long value lays out only a piece of it.
TEST(TextFieldControl, TapsAndCaretMovesLayOutNoText) {
  const std::string text = longMixedText();
  TestDriver driver(LongFieldHost{State<std::string>{text}});
  const TreeNode field = fieldNode(driver);
  driver.tapAt({field.frame.midX(), field.frame.midY()});
  TextEngine& engine = TextEngine::shared();

  const size_t before = engine.shapedCount();
  driver.tapAt({field.frame.x() + field.frame.width() * 0.3, field.frame.midY()});
  driver.tapAt({field.frame.x() + field.frame.width() * 0.7, field.frame.midY()});
  for (const Key key : {Key::left, Key::right, Key::home, Key::end}) driver.runtime().key(key);
  driver.host().displayList();
  EXPECT_EQ(engine.shapedCount(), before);

  driver.runtime().textInput("x");
  driver.runtime().key(Key::backspace);
  driver.host().displayList();
  EXPECT_LE(engine.shapedCount() - before, 4u) << "a few segments, not the whole value";
  EXPECT_EQ(fieldValue(driver), text);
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
