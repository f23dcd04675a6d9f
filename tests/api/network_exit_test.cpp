// A program may end at any moment after its first request started the network thread, while that
// thread is still opening libcurl and setting up TLS. Exiting then must end the program cleanly.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "api/network_thread.h"

namespace orvix {
namespace {

bool isMapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(library) != std::string::npos) return true;
  }
  return false;
}

// Starts the shared network thread and exits once libcurl is being opened, `delay` later: the
// thread's set-up (opening libcurl and its libraries, then curl_global_init) and the exit's
// clean-up would meet somewhere in there.
[[noreturn]] void exitWhileTheNetworkStarts(std::chrono::microseconds delay) {
  NetworkThread::shared();
  while (!isMapped("libcurl")) {
  }
  std::this_thread::sleep_for(delay);
  std::exit(0);
}

TEST(ApiNetworkThreadDeathTest, ExitWhileItStartsEndsTheProgramCleanly) {
  // Each run is a fresh program, in which libcurl has not been opened yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The overlap is a matter of timing: without the guard, about one run in ten crashed.
  // Exits spread over the set-up's first milliseconds, where it takes longest.
  for (int run = 0; run < 150; ++run) {
    const std::chrono::microseconds delay((run % 10) * 200);
    SCOPED_TRACE(delay.count());
    EXPECT_EXIT(exitWhileTheNetworkStarts(delay), ::testing::ExitedWithCode(0), "");
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace orvix
