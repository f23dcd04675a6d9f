#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/cancellation.h"

namespace platform {

// A small pool of worker threads for work that must not run on the main thread (sending a report,
// loading a list from a server). Work never reports back by itself: it posts its result to the
// MainExecutor.
class BackgroundWork {
 public:
  explicit BackgroundWork(unsigned threads);
  ~BackgroundWork();  // finishes queued work, then joins the threads
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // The process-wide pool. Never destroyed, so work still in flight at exit cannot be caught
  // joining a thread that waits on the network.
  static BackgroundWork& shared();

  // Fire and forget.
  void post(std::function<void()> work);

  // Runs `work` with a token that the returned token cancels. Cancelling work that has not started
  // yet skips it.
  CancellationToken start(std::function<void(const CancellationToken&)> work);

  // True when nothing is queued or running.
  bool idle() const;
  // Blocks until idle or until `timeout` passes; returns whether the pool is idle.
  bool waitUntilIdle(std::chrono::milliseconds timeout) const;

 private:
  void run();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace platform
