#include "platform/wall_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace platform {
namespace {

// The system's real-time clock to the nanosecond. (std::time reads the kernel's coarse clock, which
// may still show the second before one the precise clock has entered.)
double realTimeSeconds() {
  timespec now{};
  timespec_get(&now, TIME_UTC);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST(WallClock, IsSecondsSince1970WithFractions) {
  const double before = realTimeSeconds();
  bool sawFraction = false;
  for (int i = 0; i < 1000 && !sawFraction; ++i) {
    const double now = secondsSince1970();
    sawFraction = now != std::floor(now);
  }
  const double now = secondsSince1970();
  const double after = realTimeSeconds();
  // Within a microsecond: at this size a double holds a quarter of one, and the two clocks round
  // their nanoseconds by different paths.
  EXPECT_GE(now, before - 1e-6);
  EXPECT_LE(now, after + 1e-6);
  EXPECT_TRUE(sawFraction);
}

}  // namespace
}  // namespace platform
