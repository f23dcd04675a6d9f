#include "ui/runtime/build_checks.h"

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

TEST(BuildChecksDeathTest, AViewThatNeverSettlesIsNamed) {
  if constexpr (!checksBuilds) GTEST_SKIP() << "release builds check nothing";
  // The test program has started font threads by now: the child starts afresh.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(TestDriver{RestlessBanner{}},
               "did not settle after 8 builds.*State of ui::\\(anonymous namespace\\)::"
               "RestlessBanner");
}

// A State made inside body() is not the view's: it would start again at every build.
struct ForgetfulField {
  View body() const {
    State<std::string> draft{"typed"};
    return Text(draft.get());
  }
};

TEST(BuildChecksDeathTest, AStateOutsideEveryCompositeIsCaughtWhereItIsUsed) {
  if constexpr (!checksBuilds) GTEST_SKIP() << "release builds check nothing";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(TestDriver{ForgetfulField{}},
               "State was used while ui::\\(anonymous namespace\\)::ForgetfulField was being "
               "built, but it is not a member");
}

TEST(BuildChecks, TheMessageSaysWhenNoStateChanged) {
  const std::string message = unsettledBuildMessage(nullptr);
  EXPECT_NE(message.find("invalidate() directly"), std::string::npos);
  EXPECT_NE(message.find("only when the new value differs"), std::string::npos);
}

}  // namespace
}  // namespace ui
