#include <gtest/gtest.h>

#include "screen_harness.h"

namespace orvix::testing {
namespace {

TEST(ScreenHarness, LaunchesPastTheGateOnTheChosenDestination) {
  ScreenHarness app("rewards", "0xA11CE");
  EXPECT_EQ(app.driver.tree().size(), 1u) << "no sheet or alert over the first screen";
  EXPECT_TRUE(app.driver.find("Rewards"));
  EXPECT_TRUE(app.driver.find("Wallet")) << "the header shows the connected wallet";
}

}  // namespace
}  // namespace orvix::testing
