#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_test_support.h"

namespace ui {
namespace {

using testing::box;
using testing::frames;
using testing::laidOut;

struct LayoutCase {
  std::string name;
  View view;
  Size window;
  std::vector<Rect> expected;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class StackLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StackLayout, PlacesChildrenAtExpectedFrames) {
  const LayoutCase& c = GetParam();
  const std::vector<Rect> actual = frames(laidOut(c.view, c.window));
  ASSERT_EQ(actual.size(), c.expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x(), c.expected[i].x(), 0.01) << "child " << i;
    EXPECT_NEAR(actual[i].y(), c.expected[i].y(), 0.01) << "child " << i;
    EXPECT_NEAR(actual[i].width(), c.expected[i].width(), 0.01) << "child " << i;
    EXPECT_NEAR(actual[i].height(), c.expected[i].height(), 0.01) << "child " << i;
  }
}

View flexibleBar(double height) {
  return Fill(Color::white())
      .frame(FrameLimits{.maxWidth = infinity, .minHeight = height, .maxHeight = height});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StackLayout,
    ::testing::Values(
        LayoutCase{"vstack_leading_spacing",
                   VStack(HorizontalAlignment::leading, 10, {box(100, 20), box(50, 30)}),
                   {390, 844},
                   {{{0, 0}, {100, 20}}, {{0, 30}, {50, 30}}}},
        LayoutCase{"vstack_centre_aligns_narrow_child",
                   VStack(HorizontalAlignment::center, 0, {box(100, 20), box(50, 30)}),
                   {390, 844},
                   {{{0, 0}, {100, 20}}, {{25, 20}, {50, 30}}}},
        LayoutCase{"vstack_trailing",
                   VStack(HorizontalAlignment::trailing, 0, {box(100, 20), box(50, 30)}),
                   {390, 844},
                   {{{0, 0}, {100, 20}}, {{50, 20}, {50, 30}}}},
        LayoutCase{"hstack_bottom_alignment",
                   HStack(VerticalAlignment::bottom, 4, {box(10, 40), box(10, 10)}),
                   {390, 844},
                   {{{0, 0}, {10, 40}}, {{14, 30}, {10, 10}}}},
        LayoutCase{"hstack_default_spacing_is_eight",
                   HStack({box(10, 10), box(10, 10)}),
                   {390, 844},
                   {{{0, 0}, {10, 10}}, {{18, 0}, {10, 10}}}},
        LayoutCase{"negative_spacing_overlaps",
                   HStack(VerticalAlignment::center, -14, {box(22, 42), box(22, 42)}),
                   {390, 844},
                   {{{0, 0}, {22, 42}}, {{8, 0}, {22, 42}}}},
        LayoutCase{"flexible_children_split_the_row",
                   HStack(VerticalAlignment::center, 8, {flexibleBar(48), flexibleBar(48)})
                       .frame(FrameSize{300}),
                   {390, 844},
                   {{{0, 0}, {146, 48}}, {{154, 0}, {146, 48}}}},
        LayoutCase{"fixed_child_is_served_before_flexible",
                   HStack(VerticalAlignment::top, 0, {flexibleBar(10), box(100, 10)})
                       .frame(FrameSize{300}),
                   {390, 844},
                   {{{0, 0}, {200, 10}}, {{200, 0}, {100, 10}}}},
        LayoutCase{"spacer_pushes_to_edges",
                   HStack({box(20, 20), Spacer(), box(30, 20)}).frame(FrameSize{200}),
                   {390, 844},
                   {{{0, 0}, {20, 20}}, {{170, 0}, {30, 20}}}},
        LayoutCase{"spacer_keeps_its_minimum",
                   HStack(VerticalAlignment::center, 0, {box(100, 10), Spacer(50), box(100, 10)})
                       .frame(FrameSize{220}),
                   {390, 844},
                   {{{-15, 0}, {100, 10}}, {{135, 0}, {100, 10}}}},
        LayoutCase{"vertical_spacer_with_minimum",
                   VStack(HorizontalAlignment::leading, 0, {box(10, 10), Spacer(4), box(10, 10)})
                       .frame(FrameSize{std::nullopt, 102}),
                   {390, 844},
                   {{{0, 0}, {10, 10}}, {{0, 92}, {10, 10}}}},
        // Offered 150, the first child takes half (75) and the second its minimum (100): the
        // stack is 175 wide, centred in the frame, and places its children with those shares.
        LayoutCase{
            "overflowing_stack_keeps_the_shares_of_its_proposal",
            HStack(VerticalAlignment::center, 0,
                   {Fill(Color::white())
                        .frame(FrameLimits{.maxWidth = 100, .minHeight = 10, .maxHeight = 10}),
                    Fill(Color::white())
                        .frame(FrameLimits{.minWidth = 100, .minHeight = 10, .maxHeight = 10})})
                .frame(FrameSize{150}),
            {390, 844},
            {{{-12.5, 0}, {75, 10}}, {{62.5, 0}, {100, 10}}}},
        LayoutCase{"zstack_centres_smaller_child",
                   ZStack({box(100, 100), box(20, 10)}),
                   {390, 844},
                   {{{0, 0}, {100, 100}}, {{40, 45}, {20, 10}}}},
        LayoutCase{"empty_views_add_no_spacing",
                   VStack(HorizontalAlignment::leading, 10, {box(10, 10), View(), box(10, 10)}),
                   {390, 844},
                   {{{0, 0}, {10, 10}}, {{0, 20}, {10, 10}}}}));

}  // namespace
}  // namespace ui
