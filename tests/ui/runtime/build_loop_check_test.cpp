#include "ui/runtime/build_loop_check.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace ui {
namespace {

// Every build gives its child a new identity, whose appear action writes the generation: the
// views appear again at every build and never settle.
struct RestlessBanner {
  State<int> generation{0};
  View body() const {
    return Text("generation " + std::to_string(generation.get()))
        .onAppear([generation = generation.binding()] { generation.set(generation.get() + 1); })
        .id("banner " + std::to_string(generation.get()));
  }
};

TEST(BuildLoopCheckDeathTest, AViewThatNeverSettlesIsNamed) {
  if constexpr (!checksBuildLoops) GTEST_SKIP() << "release builds check nothing";
  // The test program has started font threads by now: the child starts afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(TestDriver{RestlessBanner{}},
               "did not settle after 8 builds.*State of ui::\\(anonymous namespace\\)::"
               "RestlessBanner");
}

TEST(BuildLoopCheck, TheMessageSaysWhenNoStateChanged) {
  const std::string message = unsettledBuildMessage(nullptr);
  EXPECT_NE(message.find("invalidate() directly"), std::string::npos);
  EXPECT_NE(message.find("only when the new value differs"), std::string::npos);
}

}  // namespace
}  // namespace ui
