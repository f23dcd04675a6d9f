#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "layout_test_support.h"

namespace ui {
namespace {

using testing::laidOut;

const Font body = Font::style(TextStyle::body);
const Font small = Font::system(12, FontWeight::bold);
const Font heading = Font::system(13, FontWeight::black);

// 85 characters: two lines at 366 points in `small`, one at a wide window.
const std::string sentence =
    "Check the amount, the network and the recipient once again before you confirm a move.";

View column(std::vector<View> children) {
  return VStack(HorizontalAlignment::leading, 0, std::move(children));
}

View leadingFullWidth(View view) {
  return view.frame(FrameLimits{.maxWidth = infinity, .alignment = Alignment::leading()});
}

// A sibling whose frame has only a minimum height: it takes every point it is offered, so a
// stack that shared its length out again when placing would hand it the text's lines.
View greedyBar() {
  return Fill(Color::white()).frame(FrameLimits{.minHeight = 20});
}

struct StackedText {
  std::string text;
  Font font;
};

// Texts stacked from `origin` down, `spacing` apart, each showing every line it has when wrapped
// at `wrapWidth` (nothing: unwrapped), at exactly that layout's size and never cut.
struct TextCase {
  std::string name;
  View view;
  Size window;
  Point origin;
  double spacing;
  std::optional<double> wrapWidth;
  std::vector<StackedText> texts;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class TextInContainers : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextInContainers, KeepsEveryLineAtItsIdealSize) {
  const TextCase& c = GetParam();
  const std::vector<TreeNode> nodes = laidOut(c.view, c.window, "text");
  ASSERT_EQ(nodes.size(), c.texts.size());
  double y = c.origin.y;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const StackedText& expected = c.texts[i];
    const Size ideal =
        TextEngine::shared()
            .layout(expected.text, expected.font, c.wrapWidth, 0, TextAlignment::leading)
            ->size();
    EXPECT_EQ(nodes[i].text, expected.text);
    EXPECT_FALSE(nodes[i].truncated) << expected.text;
    EXPECT_NEAR(nodes[i].frame.x(), c.origin.x, 0.001) << expected.text;
    EXPECT_NEAR(nodes[i].frame.y(), y, 0.001) << expected.text;
    EXPECT_NEAR(nodes[i].frame.width(), ideal.width, 0.001) << expected.text;
    EXPECT_NEAR(nodes[i].frame.height(), ideal.height, 0.001) << expected.text;
    y += ideal.height + c.spacing;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextInContainers,
    ::testing::Values(
        TextCase{"head_and_sentence_in_a_scrolling_column",
                 ScrollView(leadingFullWidth(
                     column({Text("head"), Text(sentence).font(small)}).padding(12))),
                 {390, 844},
                 {12, 12},
                 0,
                 366,
                 {{"head", body}, {sentence, small}}},
        TextCase{"sentence_above_a_sibling_that_takes_all_it_is_offered",
                 ScrollView(leadingFullWidth(
                     column({Text("head"), Text(sentence).font(small), greedyBar()}).padding(12))),
                 {390, 844},
                 {12, 12},
                 0,
                 366,
                 {{"head", body}, {sentence, small}}},
        TextCase{"boxed_notice_in_a_card_in_a_scrolling_column",
                 ScrollView(leadingFullWidth(
                     VStack(HorizontalAlignment::leading, 12,
                            {leadingFullWidth(VStack(HorizontalAlignment::leading, 5,
                                                     {Text("Before confirmation").font(heading),
                                                      Text(sentence).font(small).lineLimit(3)})
                                                  .padding(10))
                                 .background(Fill(Color::white())),
                             greedyBar()})
                         .padding(12))),
                 {390, 844},
                 {22, 22},
                 5,
                 346,
                 {{"Before confirmation", heading}, {sentence, small}}},
        TextCase{"text_fixed_vertically_keeps_its_lines_in_a_short_frame",
                 Text(sentence)
                     .font(small)
                     .fixedSize(Axis::vertical)
                     .frame(FrameSize{200, 10, Alignment::topLeading()}),
                 {390, 844},
                 {0, 0},
                 0,
                 200,
                 {{sentence, small}}},
        TextCase{"text_fixed_on_both_axes_stays_on_one_line_in_a_narrow_frame",
                 Text(sentence).font(small).fixedSize().frame(FrameSize{100, 10,
                                                                        Alignment::topLeading()}),
                 {390, 844},
                 {0, 0},
                 0,
                 std::nullopt,
                 {{sentence, small}}}));

TEST(TextFit, AnOfferARoundingErrorShortOfTheTextsHeightKeepsEveryLine) {
  const auto wrapped = TextEngine::shared().layout(sentence, small, 150, 0, TextAlignment::leading);
  ASSERT_GT(wrapped->lineCount(), 2);
  const double height = wrapped->size().height;
  const double line = height / wrapped->lineCount();
  struct Offer {
    double height;
    int lines;
  };
  // A rounding error short of a whole number of lines keeps them; a point short loses one.
  for (const Offer offer :
       {Offer{height - 1e-9, wrapped->lineCount()}, Offer{height - 0.001, wrapped->lineCount()},
        Offer{height - 1, wrapped->lineCount() - 1},
        Offer{height - line - 0.001, wrapped->lineCount() - 1},
        Offer{height - line - 1, wrapped->lineCount() - 2}}) {
    const auto texts = laidOut(
        Text(sentence).font(small).frame(FrameSize{150, offer.height, Alignment::topLeading()}),
        {390, 844}, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].frame.height(), offer.lines * line, 0.01) << "offered " << offer.height;
    EXPECT_EQ(texts[0].truncated, offer.lines < wrapped->lineCount()) << "offered " << offer.height;
  }
}

}  // namespace
}  // namespace ui
