/*
 * Checks the inline legal notice. For each kind it expects the same heading over that kind's
 * summary on a full-width badge. At a narrow width the summary must stop at three lines. Inside a
 * form card the summary must wrap to exactly its unconstrained size at the width left by the card
 * and notice padding. Expected summary texts come from inlineLegalSummary, so the tests follow the
 * wording rather than copy it.
 */
#include "legal/legal_inline_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "design/app_card.h"
#include "design/form_header.h"
#include "design/primary_button.h"
#include "design_test_support.h"
#include "legal/legal_pack.h"

namespace orvix {
namespace {

using testing::contentWidth;
using testing::continuousCorners;
using testing::margin;
using testing::ofKind;
using testing::onScreen;
using testing::textNode;

// The heading and summary fonts the notice is expected to use, shared by the tests below.
const ui::Font headingFont = ui::Font::system(13, ui::FontWeight::black);
const ui::Font summaryFont = ui::Font::system(12, ui::FontWeight::bold);

class NoticeKind : public ::testing::TestWithParam<std::string> {};

// The heading is placed at a 10-point inset, with the summary 5 points below it. The badge's
// height is the summary's bottom plus 10, and it has no stroke.
TEST_P(NoticeKind, SameHeadingOverTheKindsOwnSummaryOnAFullWidthBadge) {
  const std::string& kind = GetParam();
  const Palette p = palette(true);
  const auto nodes = onScreen(ui::View(LegalInlineNotice{kind}).environment(p));
  const ui::TreeNode heading = textNode(nodes, "Before confirmation");
  // textNode requires exactly one drawn text equal to the kind's summary, including for an unknown
  // kind and for "Stake".
  const ui::TreeNode summary = textNode(nodes, inlineLegalSummary(kind));
  EXPECT_EQ(heading.frame.origin, (ui::Point{margin + 10, 10}));
  EXPECT_EQ(heading.font, headingFont);
  EXPECT_EQ(heading.color, p.text);
  EXPECT_DOUBLE_EQ(summary.frame.y(), heading.frame.maxY() + 5);
  EXPECT_EQ(summary.frame.x(), margin + 10);
  EXPECT_EQ(summary.font, summaryFont);
  EXPECT_EQ(summary.color, p.muted);
  EXPECT_EQ(summary.lineLimit, 3);
  EXPECT_FALSE(summary.truncated);
  const auto shapes = ofKind(nodes, "shape");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].frame, (ui::Rect{{margin, 0}, {contentWidth, summary.frame.maxY() + 10}}));
  EXPECT_EQ(shapes[0].shape, continuousCorners(14));
  EXPECT_EQ(testing::fillColor(shapes[0]), p.badge);
  EXPECT_FALSE(shapes[0].stroke.has_value());
}

// The kinds the forms pass, one the wording does not know, and one that differs only in case.
INSTANTIATE_TEST_SUITE_P(Kinds, NoticeKind,
                         ::testing::Values("payin", "payout", "card", "stake", "claim_reward",
                                           "bridge", "Stake"),
                         [](const auto& info) { return info.param; });

// At 150 points the 10-point padding leaves 130 for the text. The borrow summary must end
// truncated at about three line heights; the 0.5 tolerance allows for line rounding.
TEST(NoticeLayout, AtANarrowWidthTheSummaryStopsAtThreeLinesWithAnEllipsis) {
  const std::string summary = inlineLegalSummary("borrow");
  const auto nodes = onScreen(
      ui::View(LegalInlineNotice{"borrow"}).environment(palette(false)).frame(ui::FrameSize{150}));
  const ui::TreeNode text = textNode(nodes, summary);
  EXPECT_TRUE(text.truncated);
  EXPECT_NEAR(text.frame.height(), 3 * testing::lineHeight(summaryFont), 0.5);
  EXPECT_LE(text.frame.width(), 130);
  const auto shapes = ofKind(nodes, "shape");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_DOUBLE_EQ(shapes[0].frame.maxY(), text.frame.maxY() + 10);
}

// As a form holds it: in a card under the form's heading and above its button, in the screen's
// scrolling column. The summary keeps both of its lines, as it does on its own.
TEST(NoticeLayout, InAFormCardTheSummaryShowsWhole) {
  const Palette p = palette(true);
  const std::string summary = inlineLegalSummary("payin");
  const auto alone =
      textNode(onScreen(ui::View(LegalInlineNotice{"payin"}).environment(p)), summary);
  const auto nodes = onScreen(
      ui::View(
          AppCard::holding(
              {FormHeader{"Add money", "Move money in from a bank through a third-party provider",
                          "building.columns.fill"},
               LegalInlineNotice{"payin"}, PrimaryButton{"Add money", "arrow.down", {}}}))
          .environment(p));
  const ui::TreeNode text = textNode(nodes, summary);
  // 358 - 24 - 20 = 314, the width left after the card's 12-point and the notice's 10-point
  // padding on both sides.
  const double wrapWidth = contentWidth - 2 * 12 - 2 * 10;  // card and notice padding
  const ui::Size whole = ui::TextEngine::shared()
                             .layout(summary, summaryFont, wrapWidth, 0, ui::TextAlignment::leading)
                             ->size();
  // Guards the premise: the summary must need at least two lines at this width, or the test would
  // show nothing.
  ASSERT_GT(whole.height, 1.5 * testing::lineHeight(summaryFont)) << "a summary of two lines";
  EXPECT_FALSE(text.truncated);
  // Equal to the unconstrained layout at 314 points means no line was cut, and the card gave the
  // notice the full width.
  EXPECT_EQ(text.frame.size, whole);
  EXPECT_EQ(text.frame.height(), alone.frame.height());
}

}  // namespace
}  // namespace orvix
