#include "ui/render/display_list_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

DisplayList commandList(std::vector<DisplayCommand> commands) {
  DisplayList list;
  list.size = {100, 100};
  list.commands = std::move(commands);
  return list;
}

const FillCommand checkedFill{{{0, 0}, {10, 10}}, ShapeOutline{}, Paint{Color::black()}};

TEST(DisplayListCheck, NestedPushesClosedInnermostFirstPass) {
  DisplayList list = commandList(
      {PushClipCommand{{{0, 0}, {50, 50}}, ShapeOutline{}}, PushOpacityCommand{0.5}, checkedFill,
       PopOpacityCommand{}, PopClipCommand{}, PushShadowCommand{}, checkedFill, PopShadowCommand{},
       PushScaleCommand{{50, 50}, 0.9}, checkedFill, PopScaleCommand{}});
  list.motionStart = 8;
  list.movingLayers.push_back({8, 11, {0, 0}});
  EXPECT_EQ(displayListFault(list), std::nullopt);
}

// Each broken list is named by the command and the rule it breaks.
TEST(DisplayListCheck, NamesTheCommandAndTheRuleItBreaks) {
  const struct {
    const char* name;
    DisplayList list;
    std::vector<std::string> said;
  } cases[] = {
      {"a pop of another kind",
       commandList(
           {PushClipCommand{{{0, 0}, {50, 50}}, ShapeOutline{}}, checkedFill, PopOpacityCommand{}}),
       {"command 2 (PopOpacity)", "PushClip of command 0", "innermost first"}},
      {"a pop with nothing open",
       commandList({checkedFill, PopShadowCommand{}}),
       {"command 1 (PopShadow)", "closes nothing"}},
      {"a push never closed",
       commandList({PushScaleCommand{{0, 0}, 2}, checkedFill}),
       {"PushScale of command 0", "never closed", "PopScale"}},
      {"pops in the wrong order",
       commandList(
           {PushOpacityCommand{0.5}, PushShadowCommand{}, PopOpacityCommand{}, PopShadowCommand{}}),
       {"command 2 (PopOpacity)", "PushShadow of command 1"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto fault = displayListFault(row.list);
    ASSERT_TRUE(fault.has_value());
    for (const std::string& words : row.said) EXPECT_NE(fault->find(words), std::string::npos);
  }
}

// A range a renderer treats apart must balance on its own, though the whole list does.
TEST(DisplayListCheck, EveryRangeBalancesOnItsOwn) {
  DisplayList beneath = commandList({PushOpacityCommand{0.5}, checkedFill, PopOpacityCommand{}});
  beneath.motionStart = 2;
  const auto beneathFault = displayListFault(beneath);
  ASSERT_TRUE(beneathFault.has_value());
  EXPECT_NE(beneathFault->find("what lies beneath the motion"), std::string::npos);

  DisplayList moving = commandList(
      {PushClipCommand{{{0, 0}, {50, 50}}, ShapeOutline{}}, checkedFill, PopClipCommand{}});
  moving.movingLayers.push_back({1, 3, {0, 0}});
  const auto movingFault = displayListFault(moving);
  ASSERT_TRUE(movingFault.has_value());
  EXPECT_NE(movingFault->find("moving layer 0"), std::string::npos);

  DisplayList outside = commandList({checkedFill});
  outside.movingLayers.push_back({0, 4, {0, 0}});
  EXPECT_TRUE(displayListFault(outside).has_value());
}

TEST(DisplayListCheckDeathTest, ADebugBuildStopsAtABrokenList) {
  if constexpr (!checksDisplayLists) GTEST_SKIP() << "release builds check nothing";
  // The test program has started font threads by now: the child starts afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const DisplayList broken = commandList({PushShadowCommand{}, checkedFill});
  EXPECT_DEATH(verifyDisplayList(broken), "PushShadow of command 0 is never closed");
}

}  // namespace
}  // namespace ui
