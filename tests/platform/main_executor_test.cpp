/*
 * Exercises MainExecutor. post only queues work, drain runs what is queued on the calling thread
 * and returns how many items ran, and an optional wake handler is called after each post. The
 * tests check run order, work posted during a drain, several threads posting while one drains, and
 * the process-wide shared instance.
 */
#include "platform/main_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(MainExecutor, RunsWorkInTheOrderItWasPosted) {
  MainExecutor executor;
  std::vector<int> order;
  for (int i = 0; i < 100; ++i) executor.post([&order, i] { order.push_back(i); });
  EXPECT_FALSE(executor.empty());
  EXPECT_TRUE(order.empty()) << "posting must not run anything";

  EXPECT_EQ(executor.drain(), 100u);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(executor.empty());
  EXPECT_EQ(executor.drain(), 0u);
}

TEST(MainExecutor, DrainRunsWorkPostedWhileDraining) {
  MainExecutor executor;
  std::vector<std::string> order;
  executor.post([&] {
    order.push_back("first");
    executor.post([&] {
      order.push_back("posted by first");
      executor.post([&] { order.push_back("posted by that"); });
    });
  });
  executor.post([&] { order.push_back("second"); });
  // Work posted by a running item is appended behind what was already queued and still runs in the
  // same drain. That is why the count is 4 and "second" runs before the nested items.
  EXPECT_EQ(executor.drain(), 4u);
  EXPECT_EQ(order,
            (std::vector<std::string>{"first", "second", "posted by first", "posted by that"}));
  EXPECT_TRUE(executor.empty());
}

TEST(MainExecutor, RunsWorkFromOtherThreadsOnTheDrainingThreadInEachPostersOrder) {
  MainExecutor executor;
  constexpr int posters = 4;
  constexpr int perPoster = 250;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(posters);
  std::atomic<int> offMain{0};
  // The latch holds every poster until all four are ready, so their posts interleave.
  std::latch start(posters);
  std::vector<std::thread> threads;
  for (int p = 0; p < posters; ++p) {
    threads.emplace_back([&, p] {
      start.arrive_and_wait();
      for (int i = 0; i < perPoster; ++i) {
        executor.post([&, p, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          seen[p].push_back(i);
        });
      }
    });
  }
  // Drain while the posters are still posting, as a host does.
  size_t ran = 0;
  // A time limit keeps a lost item from hanging the loop; the count check below then fails
  // instead.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ran < posters * perPoster && std::chrono::steady_clock::now() < giveUp) {
    ran += executor.drain();
    std::this_thread::yield();
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(ran, static_cast<size_t>(posters * perPoster));
  EXPECT_EQ(offMain.load(), 0);
  for (int p = 0; p < posters; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<size_t>(perPoster));
    // Items from one poster must run in the order it posted them; no order across posters is
    // checked.
    for (int i = 0; i < perPoster; ++i) ASSERT_EQ(seen[p][i], i) << "poster " << p;
  }
}

TEST(MainExecutor, CallsTheWakeHandlerAfterEveryPostOnThePostingThread) {
  MainExecutor executor;
  std::mutex mutex;
  std::vector<std::thread::id> wokenOn;
  std::vector<bool> queueHeldWork;
  // The handler runs on the posting thread after the item is queued. That is why it sees work
  // waiting and records that thread's id.
  executor.setWakeHandler([&] {
    // A host's handler may look at the queue: it is called with no lock of the executor held.
    const bool holdsWork = !executor.empty();
    std::lock_guard lock(mutex);
    wokenOn.push_back(std::this_thread::get_id());
    queueHeldWork.push_back(holdsWork);
  });
  executor.post([] {});
  std::thread poster([&] { executor.post([] {}); });
  const std::thread::id posterId = poster.get_id();
  poster.join();

  ASSERT_EQ(wokenOn.size(), 2u);
  EXPECT_EQ(wokenOn[0], std::this_thread::get_id());
  EXPECT_EQ(wokenOn[1], posterId);
  EXPECT_EQ(queueHeldWork, (std::vector<bool>{true, true}));
  EXPECT_EQ(executor.drain(), 2u);

  // A null handler turns waking off, so the next post adds no entry.
  executor.setWakeHandler(nullptr);
  executor.post([] {});
  EXPECT_EQ(wokenOn.size(), 2u);
  EXPECT_EQ(executor.drain(), 1u);
}

TEST(MainExecutor, SharedExecutorIsOne) {
  EXPECT_EQ(&MainExecutor::shared(), &MainExecutor::shared());
  bool ran = false;
  MainExecutor::shared().post([&] { ran = true; });
  EXPECT_GE(MainExecutor::shared().drain(), 1u);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace platform
