/*
 * Checks the text field, the preset amount chips, the form header and the estimate row.
 * FieldKeyboard maps each input kind to a host keyboard, both through uiKeyboardType and through
 * the laid-out field node. AmountForm binds one string state to both a Field and Presets and
 * echoes it in a text line. This lets taps and typing through the TestDriver be observed through
 * the field's text, the chip colours and the "Chosen:" line. chips() pairs each preset value's
 * text node with the 46-high shape around it. The tests index its result in the order of amounts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/estimate.h"
#include "design/field.h"
#include "design/form_header.h"
#include "design/input_kind.h"
#include "design/presets.h"
#include "design_test_support.h"

namespace orvix {
namespace {

using testing::contentNodes;
using testing::contentWidth;
using testing::continuousCorners;
using testing::light;
using testing::margin;
using testing::ofKind;
using testing::onScreen;
using testing::textNode;

// The preset values used by AmountForm by default and looked up by chips(). chips() only finds
// chips whose text is in this list, in this order.
const std::vector<std::string> amounts{"100", "1000", "5000"};

struct KeyboardCase {
  InputKind kind;
  ui::KeyboardType keyboard;
  const char* reported;  // how the laid-out tree names the keyboard
};

// Names each keyboard case by its reported string in test output.
void PrintTo(const KeyboardCase& c, std::ostream* os) {
  *os << c.reported;
}

class FieldKeyboard : public ::testing::TestWithParam<KeyboardCase> {};

// Checks both the mapping function and the laid-out field, so the two must agree for every input
// kind.
TEST_P(FieldKeyboard, AsksTheHostForTheKindsKeyboard) {
  const KeyboardCase& c = GetParam();
  EXPECT_EQ(uiKeyboardType(c.kind), c.keyboard);
  // A constant empty binding, because only the field's keyboard is read here.
  const auto fields =
      ofKind(onScreen(ui::View(Field{"Amount", ui::Binding<std::string>::constant(""), c.kind})
                          .environment(light)),
             "field");
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].keyboard, c.reported);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldKeyboard,
    ::testing::Values(KeyboardCase{InputKind::text, ui::KeyboardType::defaultKeyboard, "default"},
                      KeyboardCase{InputKind::number, ui::KeyboardType::numberPad, "numberPad"},
                      KeyboardCase{InputKind::decimal, ui::KeyboardType::decimalPad, "decimalPad"},
                      KeyboardCase{InputKind::email, ui::KeyboardType::emailAddress,
                                   "emailAddress"},
                      KeyboardCase{InputKind::phone, ui::KeyboardType::phonePad, "phonePad"}),
    [](const auto& info) { return std::string(info.param.reported); });

// The dark palette is used. The bar is expected at (16, 0), 358 by 54, with a surface fill drawn
// first and a muted one-point stroke second, both with continuous 18-point corners.
TEST(FieldLayout, Is54HighOnSurfaceStrokedWithMutedAndInsetByTheDefaultPadding) {
  const Palette dark = palette(true);
  const auto nodes = onScreen(
      ui::View(Field{"Full name", ui::Binding<std::string>::constant("")}).environment(dark));
  const auto shapes = ofKind(nodes, "shape");
  ASSERT_EQ(shapes.size(), 2u);
  const ui::Rect bar{{margin, 0}, {contentWidth, 54}};
  EXPECT_EQ(shapes[0].frame, bar);
  EXPECT_EQ(testing::fillColor(shapes[0]), dark.surface);
  EXPECT_EQ(shapes[1].frame, bar);
  EXPECT_EQ(testing::strokeColor(shapes[1]), dark.muted);
  // Confirms the two palette colours differ; otherwise the stroke check above could not tell muted
  // from line.
  EXPECT_NE(dark.muted, dark.line);
  EXPECT_EQ(shapes[1].lineWidth, 1);
  for (const ui::TreeNode& shape : shapes) EXPECT_EQ(shape.shape, continuousCorners(18));
  const auto fields = ofKind(nodes, "field");
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].placeholder, "Full name");
  EXPECT_EQ(fields[0].keyboard, "default");
  EXPECT_EQ(fields[0].font, ui::Font::system(17, ui::FontWeight::semibold));
  EXPECT_EQ(fields[0].color, dark.text);
  // A 16-point inset on each side gives x 32 and width 358 - 32 = 326. The field is centred in the
  // bar at 54 / 2 = 27.
  EXPECT_DOUBLE_EQ(fields[0].frame.x(), margin + 16);
  EXPECT_DOUBLE_EQ(fields[0].frame.width(), contentWidth - 32);
  EXPECT_NEAR(fields[0].frame.midY(), 27, 0.01);
}

// An amount form in miniature: the field and the chips edit one string, as the forms wire them.
struct AmountForm {
  // The one value that the field, the chips and the echo line all read. The first aggregate
  // initialiser in each test sets its starting text.
  ui::State<std::string> amount;
  std::vector<std::string> values = amounts;
  // Decimal by default; FieldInput passes number to show that the keyboard kind does not filter
  // what is typed.
  InputKind keyboard = InputKind::decimal;

  // The echo line is built from amount.get(), so a test can call driver.find("Chosen: " + value)
  // to read the shared string.
  ui::View body() const {
    return screen(
        ui::VStack(ui::HorizontalAlignment::leading, 12,
                   {
                       ui::View(Field{"Amount", amount.binding(), keyboard}).environment(light),
                       ui::View(Presets{values, amount.binding()}).environment(light),
                       ui::Text("Chosen: " + amount.get()),
                   }));
  }
};

// The chip of each entry as drawn: its text node and the fill behind it.
struct Chip {
  ui::TreeNode text;
  ui::TreeNode fill;
};

// For each amount, textNode finds its text and fails the test unless exactly one exists. The
// chip's fill is then the 46-high shape whose horizontal span contains that text. If none matches,
// the fill stays an empty node and fillColor reads clear. If several match, the last in drawing
// order wins.
std::vector<Chip> chips(const std::vector<ui::TreeNode>& nodes) {
  std::vector<Chip> found;
  const auto shapes = ofKind(nodes, "shape");
  for (const std::string& value : amounts) {
    Chip chip{textNode(nodes, value), {}};
    for (const ui::TreeNode& shape : shapes) {
      // The height filter keeps the field's 54-high shapes out of the match.
      if (shape.frame.height() == 46 && shape.frame.x() <= chip.text.frame.x() &&
          chip.text.frame.maxX() <= shape.frame.maxX()) {
        chip.fill = shape;
      }
    }
    found.push_back(chip);
  }
  return found;
}

struct HighlightCase {
  const char* name;
  std::string amount;
  int highlighted;  // index into `amounts`, -1 for none
};

void PrintTo(const HighlightCase& c, std::ostream* os) {
  *os << c.name;
}

class PresetHighlight : public ::testing::TestWithParam<HighlightCase> {};

// Only the chip at the highlighted index may have an accent fill with white text. Every other chip
// must have a badge fill with the palette's text colour. All chips use a 16-point black font.
TEST_P(PresetHighlight, MarksOnlyTheChipEqualToTheValueExactly) {
  const HighlightCase& c = GetParam();
  ui::TestDriver driver(AmountForm{c.amount}, testing::window);
  const auto drawn = chips(contentNodes(driver));
  for (int i = 0; i < static_cast<int>(drawn.size()); ++i) {
    const bool on = i == c.highlighted;
    EXPECT_EQ(testing::fillColor(drawn[i].fill), on ? light.accent : light.badge) << amounts[i];
    EXPECT_EQ(drawn[i].text.color, on ? ui::Color::white() : light.text) << amounts[i];
    EXPECT_EQ(drawn[i].text.font, ui::Font::system(16, ui::FontWeight::black));
  }
}

// Only an exact string match highlights a chip. Decimals, spaces, grouping commas, a prefix such
// as "10" and the empty string must leave every chip unmarked.
INSTANTIATE_TEST_SUITE_P(Values, PresetHighlight,
                         ::testing::Values(HighlightCase{"exact", "1000", 1},
                                           HighlightCase{"decimal_part", "1000.0", -1},
                                           HighlightCase{"leading_space", " 1000", -1},
                                           HighlightCase{"trailing_space", "1000 ", -1},
                                           HighlightCase{"grouping", "1,000", -1},
                                           HighlightCase{"prefix_of_a_chip", "10", -1},
                                           HighlightCase{"empty", "", -1},
                                           HighlightCase{"last", "5000", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three chips with 8-point gaps each get (358 - 16) / 3 = 114 points, at x 16, 138 and 260, with
// their text centred on the fill.
TEST(PresetsLayout, ChipsShareTheRowEquallyAt46High) {
  ui::TestDriver driver(AmountForm{std::string()}, testing::window);
  const auto drawn = chips(contentNodes(driver));
  const double share = (contentWidth - 16) / 3;
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].fill.frame.width(), share, 0.01) << i;
    EXPECT_NEAR(drawn[i].fill.frame.x(), margin + static_cast<double>(i) * (share + 8), 0.01);
    EXPECT_EQ(drawn[i].fill.frame.height(), 46);
    EXPECT_EQ(drawn[i].fill.shape, continuousCorners(16));
    EXPECT_NEAR(drawn[i].text.frame.midX(), drawn[i].fill.frame.midX(), 0.01);
  }
}

// Starts from "12", which matches no chip. Tapping "5000" must update the echo, the field text and
// the third chip's fill together.
TEST(PresetsInput, TappingAChipWritesItsTextIntoTheSharedValue) {
  ui::TestDriver driver(AmountForm{std::string("12")}, testing::window);
  ASSERT_TRUE(driver.tap("5000"));
  EXPECT_TRUE(driver.find("Chosen: 5000").has_value());
  const auto fields = ofKind(contentNodes(driver), "field");
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].text, "5000");
  EXPECT_EQ(testing::fillColor(chips(contentNodes(driver))[2].fill), light.accent);
  // The chosen chip again writes the same value; nothing else moves.
  ASSERT_TRUE(driver.tap("5000"));
  EXPECT_TRUE(driver.find("Chosen: 5000").has_value());
  EXPECT_EQ(testing::fillColor(chips(contentNodes(driver))[2].fill), light.accent);
}

// Typing "500" after "5000" leaves a value that equals no chip, so every chip must go back to the
// badge fill.
TEST(PresetsInput, TypingAChipsTextHighlightsItAndEditingAwayClearsIt) {
  ui::TestDriver driver(AmountForm{std::string()}, testing::window);
  ASSERT_TRUE(driver.type("Amount", "5000"));
  EXPECT_EQ(testing::fillColor(chips(contentNodes(driver))[2].fill), light.accent);
  ASSERT_TRUE(driver.type("Amount", "500"));
  for (const Chip& chip : chips(contentNodes(driver))) {
    EXPECT_EQ(testing::fillColor(chip.fill), light.badge) << *chip.text.text;
  }
}

// Even with the number keyboard, spaces, a comma and letters are kept. The echo has two spaces
// because "Chosen: " is followed by the typed leading space.
TEST(FieldInput, KeepsTheTextExactlyAsTypedWhateverTheKeyboard) {
  ui::TestDriver driver(AmountForm{std::string(), amounts, InputKind::number}, testing::window);
  ASSERT_TRUE(driver.type("Amount", " 1,000.50 abc"));
  EXPECT_TRUE(driver.find("Chosen:  1,000.50 abc").has_value());
}

// With no values, Presets draws no shapes or buttons. "Below" is exactly one 8-point gap under
// "Above", so the empty list adds no second gap.
TEST(PresetsLayout, AnEmptyListTakesNoRoomInItsColumn) {
  const auto nodes = onScreen(ui::VStack(
      ui::HorizontalAlignment::leading, 8,
      {
          ui::Text("Above"),
          ui::View(Presets{{}, ui::Binding<std::string>::constant("")}).environment(light),
          ui::Text("Below"),
      }));
  EXPECT_TRUE(ofKind(nodes, "shape").empty());
  EXPECT_TRUE(ofKind(nodes, "button").empty());
  EXPECT_DOUBLE_EQ(textNode(nodes, "Below").frame.y(), textNode(nodes, "Above").frame.maxY() + 8);
}

// The subtitle must wrap past 2.5 lines without truncation while the icon and title both stay at y
// 0.
TEST(FormHeaderLayout, IconStaysAtTheTopWhenTheSubtitleWraps) {
  const std::string subtitle =
      "Move funds from a bank account through a third-party provider that checks eligibility, "
      "limits and fees before anything settles";
  const auto nodes =
      onScreen(ui::View(FormHeader{"Add money", subtitle, "building.columns"}).environment(light));
  const auto icons = ofKind(nodes, "icon");
  ASSERT_EQ(icons.size(), 1u);
  const ui::TreeNode title = textNode(nodes, "Add money");
  const ui::TreeNode sub = textNode(nodes, subtitle);
  EXPECT_GT(sub.frame.height(), 2.5 * testing::lineHeight(*sub.font));
  EXPECT_FALSE(sub.truncated);
  EXPECT_EQ(icons[0].frame.y(), 0);
  EXPECT_EQ(title.frame.y(), 0);
  // An icon centred at margin + 19 implies a 38-point icon column. The title then starts after it
  // plus a 12-point gap, at 16 + 38 + 12 = 66.
  EXPECT_NEAR(icons[0].frame.midX(), margin + 19, 0.01);
  EXPECT_EQ(icons[0].color, light.accent);
  EXPECT_EQ(icons[0].font, ui::Font::system(20, ui::FontWeight::black));
  EXPECT_DOUBLE_EQ(title.frame.x(), margin + 38 + 12);
  EXPECT_EQ(title.font, ui::Font::system(22, ui::FontWeight::black));
  EXPECT_EQ(title.color, light.text);
  EXPECT_DOUBLE_EQ(sub.frame.y(), title.frame.maxY() + 4);
  EXPECT_DOUBLE_EQ(sub.frame.x(), title.frame.x());
  EXPECT_EQ(sub.font, ui::Font::system(15, ui::FontWeight::bold));
  EXPECT_EQ(sub.color, light.muted);
}

class EstimateValue : public ::testing::TestWithParam<std::string> {};

// The value's right edge is expected at 16 + 358 - 10 = 364, mirroring the label's 10-point left
// inset.
TEST_P(EstimateValue, LabelAtTheLeftValueAtTheRightOnAFullWidthBadge) {
  const std::string value = GetParam();
  const auto nodes = onScreen(ui::View(Estimate{"You receive", value}).environment(light));
  const auto shapes = ofKind(nodes, "shape");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].frame.x(), margin);
  EXPECT_EQ(shapes[0].frame.width(), contentWidth);
  EXPECT_EQ(shapes[0].shape, continuousCorners(14));
  EXPECT_EQ(testing::fillColor(shapes[0]), light.badge);
  const ui::TreeNode label = textNode(nodes, "You receive");
  EXPECT_EQ(label.frame.x(), margin + 10);
  EXPECT_EQ(label.font, ui::Font::system(14, ui::FontWeight::bold));
  EXPECT_EQ(label.color, light.muted);
  // For the empty value, textNode still requires exactly one text node showing "", so an empty
  // value is expected to be drawn, not dropped.
  const ui::TreeNode shown = textNode(nodes, value);
  EXPECT_DOUBLE_EQ(shown.frame.maxX(), margin + contentWidth - 10);
  EXPECT_EQ(shown.font, ui::Font::system(15, ui::FontWeight::black));
  EXPECT_EQ(shown.color, light.text);
}

INSTANTIATE_TEST_SUITE_P(Values, EstimateValue,
                         ::testing::Values("0.00 USDC", "1-3 business days", ""),
                         [](const auto& info) {
                           // Names the empty-string parameter "empty" and the others by their
                           // index.
                           return info.param.empty() ? std::string("empty")
                                                     : std::to_string(info.index);
                         });

}  // namespace
}  // namespace orvix
