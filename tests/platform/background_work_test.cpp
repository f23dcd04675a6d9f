#include "platform/background_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

// Long enough never to fire on a healthy run, even under a sanitizer; only a hang reaches it.
constexpr auto patience = 10s;

// A gate that work waits at until the test opens it.
class Gate {
 public:
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  bool waitOpen() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, patience, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

TEST(BackgroundWork, RunsEveryPostedItemOffTheCallingThread) {
  BackgroundWork pool(4);
  std::atomic<int> ran{0};
  std::mutex mutex;
  std::set<std::thread::id> threads;
  for (int i = 0; i < 1000; ++i) {
    pool.post([&] {
      ++ran;
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
  }
  ASSERT_TRUE(pool.waitUntilIdle(patience));
  EXPECT_EQ(ran.load(), 1000);
  EXPECT_TRUE(pool.idle());
  std::lock_guard lock(mutex);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
  EXPECT_LE(threads.size(), 4u);
}

TEST(BackgroundWork, RunsItemsInParallelOnItsThreads) {
  // Each item waits for all the others to have started: this finishes only if all four run at
  // once.
  BackgroundWork pool(4);
  std::mutex mutex;
  std::condition_variable arrived;
  int started = 0;
  std::atomic<int> metAll{0};
  for (int i = 0; i < 4; ++i) {
    pool.post([&] {
      std::unique_lock lock(mutex);
      ++started;
      arrived.notify_all();
      if (arrived.wait_for(lock, patience, [&] { return started == 4; })) ++metAll;
    });
  }
  ASSERT_TRUE(pool.waitUntilIdle(2 * patience));
  EXPECT_EQ(metAll.load(), 4);
}

TEST(BackgroundWork, WaitUntilIdleWaitsForRunningWorkOrGivesUp) {
  BackgroundWork pool(1);
  Gate gate;
  std::atomic<bool> finished{false};
  pool.post([&] {
    gate.waitOpen();
    finished = true;
  });
  EXPECT_FALSE(pool.waitUntilIdle(50ms));
  EXPECT_FALSE(pool.idle());
  gate.open();
  EXPECT_TRUE(pool.waitUntilIdle(patience));
  EXPECT_TRUE(finished.load());
  EXPECT_TRUE(pool.idle());
}

TEST(BackgroundWork, ReleasesTheWorksCapturesBeforeReportingIdle) {
  BackgroundWork pool(2);
  // Work's captures may own things (a response, a screen's state) that must go when it is done.
  auto captured = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = captured;
  pool.post([held = std::move(captured)] { EXPECT_EQ(*held, 7); });
  ASSERT_TRUE(pool.waitUntilIdle(patience));
  EXPECT_TRUE(watch.expired());
}

TEST(BackgroundWork, FinishesQueuedWorkBeforeItIsDestroyed) {
  std::atomic<int> ran{0};
  {
    BackgroundWork pool(1);
    for (int i = 0; i < 200; ++i) pool.post([&] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 200);
}

TEST(BackgroundWork, CancellingWorkThatHasNotStartedSkipsIt) {
  BackgroundWork pool(1);
  Gate gate;
  pool.post([&] { gate.waitOpen(); });  // keeps the only thread busy
  std::atomic<bool> ran{false};
  const CancellationToken token = pool.start([&](const CancellationToken&) { ran = true; });
  token.cancel();
  gate.open();
  ASSERT_TRUE(pool.waitUntilIdle(patience));
  EXPECT_FALSE(ran.load());
}

TEST(BackgroundWork, StartedWorkSeesItsCancellation) {
  BackgroundWork pool(2);
  std::promise<void> started;
  std::atomic<bool> sawCancel{false};
  std::atomic<bool> callbackRan{false};
  const CancellationToken token = pool.start([&](const CancellationToken& mine) {
    mine.onCancel([&] { callbackRan = true; });
    started.set_value();
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!mine.isCancelled() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(1ms);
    }
    sawCancel = mine.isCancelled();
  });
  ASSERT_EQ(started.get_future().wait_for(patience), std::future_status::ready);
  token.cancel();
  ASSERT_TRUE(pool.waitUntilIdle(patience));
  EXPECT_TRUE(sawCancel.load());
  EXPECT_TRUE(callbackRan.load());
}

TEST(BackgroundWork, UncancelledStartedWorkRuns) {
  BackgroundWork pool(2);
  std::atomic<bool> ran{false};
  const CancellationToken token =
      pool.start([&](const CancellationToken& mine) { ran = !mine.isCancelled(); });
  ASSERT_TRUE(pool.waitUntilIdle(patience));
  EXPECT_TRUE(ran.load());
  EXPECT_FALSE(token.isCancelled());
}

TEST(BackgroundWork, SharedPoolIsOneLivingPool) {
  BackgroundWork& shared = BackgroundWork::shared();
  EXPECT_EQ(&shared, &BackgroundWork::shared());
  std::promise<std::thread::id> ranOn;
  shared.post([&] { ranOn.set_value(std::this_thread::get_id()); });
  auto future = ranOn.get_future();
  ASSERT_EQ(future.wait_for(patience), std::future_status::ready);
  EXPECT_NE(future.get(), std::this_thread::get_id());
  EXPECT_TRUE(shared.waitUntilIdle(patience));
}

}  // namespace
}  // namespace platform
