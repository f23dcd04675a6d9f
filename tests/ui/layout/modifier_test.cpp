#include <gtest/gtest.h>

#include "layout_test_support.h"

namespace ui {
namespace {

using testing::box;
using testing::frames;
using testing::laidOut;

TEST(FrameLayout, FixedFrameAlignsItsChild) {
  const auto result = frames(
      laidOut(box(10, 10).frame(FrameSize{
                  100, 50, Alignment{HorizontalAlignment::trailing, VerticalAlignment::bottom}}),
              {390, 844}));
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0], (Rect{{90, 40}, {10, 10}}));
}

TEST(FrameLayout, FlexibleFrameTakesAllItIsOfferedAndMinEqualsMaxFixesHeight) {
  const auto result = frames(
      laidOut(Fill(Color::white())
                  .frame(FrameLimits{.maxWidth = infinity, .minHeight = 102, .maxHeight = 102}),
              {358, 844}));
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].size, (Size{358, 102}));
}

TEST(FrameLayout, MaxWidthFrameAlignsSmallChildInsideTheFullWidth) {
  const auto result = frames(
      laidOut(box(40, 20)
                  .frame(FrameLimits{.maxWidth = infinity, .alignment = Alignment::leading()})
                  .background(Fill(Color::black())),
              {300, 844}));
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], (Rect{{0, 0}, {300, 20}}));  // background spans the frame
  EXPECT_EQ(result[1], (Rect{{0, 0}, {40, 20}}));   // content flush left
}

TEST(PaddingLayout, PadsEachEdgeAndDecorationsTakeThePaddedSize) {
  const auto result = frames(laidOut(
      box(50, 20).padding(EdgeInsets{1, 2, 3, 4}).background(Fill(Color::black())), {390, 844}));
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], (Rect{{0, 0}, {56, 24}}));
  EXPECT_EQ(result[1], (Rect{{2, 1}, {50, 20}}));
}

TEST(OffsetLayout, MovesTheDrawingButNotTheLayout) {
  const auto result = frames(laidOut(
      HStack(VerticalAlignment::center, -14, {box(22, 42), box(22, 42).offset(0, 6)}), {390, 844}));
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[1], (Rect{{8, 6}, {22, 42}}));
  const auto wrapped = frames(laidOut(
      VStack(HorizontalAlignment::leading, 0,
             {HStack(VerticalAlignment::center, -14, {box(22, 42), box(22, 42).offset(0, 6)}),
              box(5, 5)}),
      {390, 844}));
  EXPECT_EQ(wrapped[2].y(), 42);  // the next view follows the 42-point layout height
}

TEST(ScrollLayout, ShortContentStaysAtTheTopWithNoInset) {
  const auto result = frames(
      laidOut(ScrollView(VStack(HorizontalAlignment::leading, 0, {box(100, 50)})), {390, 844}));
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0], (Rect{{0, 0}, {100, 50}}));
}

TEST(ScrollLayout, VerticalContentIsOfferedTheViewWidth) {
  const auto result = frames(laidOut(
      ScrollView(
          Fill(Color::white())
              .frame(FrameLimits{.maxWidth = infinity, .minHeight = 2000, .maxHeight = 2000})),
      {390, 844}));
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].size, (Size{390, 2000}));
}

TEST(GridLayout, FlexibleColumnsShareTheWidthAndRowsKeepTheirSpacing) {
  std::vector<View> tiles;
  for (int i = 0; i < 5; ++i) {
    tiles.push_back(
        Fill(Color::white())
            .frame(FrameLimits{.maxWidth = infinity, .minHeight = 102, .maxHeight = 102}));
  }
  const auto result = frames(
      laidOut(LazyVGrid({GridItem{10}, GridItem{10}}, 8, tiles).frame(FrameSize{358}), {390, 844}));
  ASSERT_EQ(result.size(), 5u);
  EXPECT_EQ(result[0], (Rect{{0, 0}, {175, 102}}));
  EXPECT_EQ(result[1], (Rect{{183, 0}, {175, 102}}));
  EXPECT_EQ(result[2], (Rect{{0, 110}, {175, 102}}));
  EXPECT_EQ(result[4], (Rect{{0, 220}, {175, 102}}));
}

TEST(TextLayout, WrapsToTheProposedWidthAndTruncatesAtItsLineLimit) {
  const std::string words =
      "Live balances, borrowing capacity, health factor, and liquidation risk";
  const auto single = laidOut(Text(words), {2000, 844}, "text");
  const auto wrapped = laidOut(Text(words).frame(FrameSize{120}), {390, 844}, "text");
  const auto limited = laidOut(Text(words).lineLimit(1).frame(FrameSize{120}), {390, 844}, "text");
  ASSERT_EQ(single.size(), 1u);
  ASSERT_EQ(wrapped.size(), 1u);
  ASSERT_EQ(limited.size(), 1u);
  EXPECT_LE(wrapped[0].frame.width(), 120);
  EXPECT_GT(wrapped[0].frame.height(), 2.5 * single[0].frame.height());
  EXPECT_NEAR(limited[0].frame.height(), single[0].frame.height(), 0.01);
  EXPECT_TRUE(limited[0].truncated);
  EXPECT_FALSE(wrapped[0].truncated);
}

TEST(TextLayout, TextPlusPaddingIsNeverStretchedBesideASpacer) {
  const auto texts = laidOut(HStack({Text("API pending"), Spacer()}), {390, 844}, "text");
  const auto pills = laidOut(HStack({Text("API pending")
                                         .padding(Edge::horizontal, 14)
                                         .padding(Edge::vertical, 9)
                                         .background(Capsule().fill(Color::white())),
                                     Spacer()}),
                             {390, 844});
  ASSERT_EQ(texts.size(), 1u);
  ASSERT_EQ(pills.size(), 1u);
  EXPECT_NEAR(pills[0].frame.width(), texts[0].frame.width() + 28, 0.01);
  EXPECT_NEAR(pills[0].frame.height(), texts[0].frame.height() + 18, 0.01);
}

TEST(TextLayout, SpacersTakeOnlyWhatIsLeftSoTextBesideThemKeepsOneLine) {
  const std::string title = "A title longer than half of the row";
  const auto natural = laidOut(Text(title), {2000, 844}, "text");
  ASSERT_EQ(natural.size(), 1u);
  const double row = natural[0].frame.width() + 60;
  const auto texts = laidOut(HStack({Text(title), Spacer(), Text("Open")}).frame(FrameSize{row}),
                             {2000, 844}, "text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NEAR(texts[0].frame.height(), natural[0].frame.height(), 0.01) << "no wrapping";
  EXPECT_NEAR(texts[1].frame.maxX(), row, 0.01) << "the trailing text sits at the edge";
}

TEST(TextLayout, MetricsSideBySideShareTheRowAndTruncateOnOneLine) {
  auto metric = [](std::string value) {
    return Text(std::move(value)).lineLimit(1).frame(FrameLimits{.maxWidth = infinity});
  };
  const auto texts = laidOut(
      HStack(VerticalAlignment::center, 6,
             {metric("--"), metric("A value far too long for one third of the row"), metric("--")})
          .frame(FrameSize{358}),
      {390, 844}, "text");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_LE(texts[1].frame.width(), (358 - 12) / 3.0 + 0.01);
  EXPECT_TRUE(texts[1].truncated);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(TextLayout, TextOfferedLessHeightKeepsTheLinesThatFitAndEndsWithEllipsis) {
  const std::string words =
      "A title far too long for its bar, which wraps over several lines at this width";
  const auto free = testing::laidOut(Text(words).frame(FrameSize{200}), {390, 844}, "text");
  const auto capped = testing::laidOut(Text(words).frame(FrameSize{200, 48}), {390, 844}, "text");
  ASSERT_EQ(free.size(), 1u);
  ASSERT_EQ(capped.size(), 1u);
  ASSERT_GT(free[0].frame.height(), 48);
  EXPECT_LE(capped[0].frame.height(), 48);
  EXPECT_TRUE(capped[0].truncated);
}

}  // namespace
}  // namespace ui
