#include "platform/cancellation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(Cancellation, CallbacksRunOnceOnTheCancellingThread) {
  const CancellationToken token;
  std::atomic<int> calls{0};
  std::thread::id ranOn;
  token.onCancel([&] {
    ++calls;
    ranOn = std::this_thread::get_id();
  });
  token.onCancel([&] { ++calls; });
  EXPECT_FALSE(token.isCancelled());
  EXPECT_EQ(calls.load(), 0);

  std::thread canceller([&] { token.cancel(); });
  const std::thread::id cancellerId = canceller.get_id();
  canceller.join();
  EXPECT_TRUE(token.isCancelled());
  EXPECT_EQ(calls.load(), 2);
  EXPECT_EQ(ranOn, cancellerId);

  token.cancel();
  EXPECT_EQ(calls.load(), 2);
}

TEST(Cancellation, ACallbackAddedAfterCancellingRunsAtOnceOnTheAddingThread) {
  const CancellationToken token;
  token.cancel();
  std::thread::id ranOn;
  token.onCancel([&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(Cancellation, CopiesShareOneState) {
  const CancellationToken token;
  const CancellationToken copy = token;  // NOLINT(performance-unnecessary-copy-initialization)
  bool called = false;
  token.onCancel([&] { called = true; });
  copy.cancel();
  EXPECT_TRUE(token.isCancelled());
  EXPECT_TRUE(called);
  EXPECT_FALSE(CancellationToken().isCancelled());
}

TEST(Cancellation, EveryCallbackRunsExactlyOnceWhenRegistrationRacesCancellation) {
  for (int round = 0; round < 50; ++round) {
    const CancellationToken token;
    constexpr int registrars = 4;
    constexpr int perRegistrar = 50;
    std::atomic<int> calls{0};
    std::latch start(registrars + 2);
    std::vector<std::thread> threads;
    for (int r = 0; r < registrars; ++r) {
      threads.emplace_back([&] {
        start.arrive_and_wait();
        for (int i = 0; i < perRegistrar; ++i) token.onCancel([&] { ++calls; });
      });
    }
    for (int c = 0; c < 2; ++c) {
      threads.emplace_back([&] {
        start.arrive_and_wait();
        token.cancel();
      });
    }
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(calls.load(), registrars * perRegistrar) << "round " << round;
  }
}

}  // namespace
}  // namespace platform
