#include "platform/wall_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace platform {
namespace {

TEST(WallClock, IsSecondsSince1970WithFractions) {
  const double before = static_cast<double>(std::time(nullptr));
  bool sawFraction = false;
  for (int i = 0; i < 1000 && !sawFraction; ++i) {
    const double now = secondsSince1970();
    sawFraction = now != std::floor(now);
  }
  const double now = secondsSince1970();
  const double after = static_cast<double>(std::time(nullptr));
  EXPECT_GE(now, before);
  EXPECT_LT(now, after + 1);
  EXPECT_TRUE(sawFraction);
}

}  // namespace
}  // namespace platform
