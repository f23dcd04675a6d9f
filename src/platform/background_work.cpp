#include "platform/background_work.h"

#include <algorithm>
#include <memory>

namespace platform {

BackgroundWork::BackgroundWork(unsigned threads) {
  threads = std::max(1u, threads);
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

BackgroundWork::~BackgroundWork() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (auto& thread : threads_) thread.join();
}

BackgroundWork& BackgroundWork::shared() {
  static BackgroundWork* const pool =
      std::make_unique<BackgroundWork>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u))
          .release();
  return *pool;
}

void BackgroundWork::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  changed_.notify_all();
}

CancellationToken BackgroundWork::start(std::function<void(const CancellationToken&)> work) {
  CancellationToken token;
  post([token, work = std::move(work)] {
    if (!token.isCancelled()) work(token);
  });
  return token;
}

BackgroundWork::Hold::Hold(BackgroundWork& pool) : pool_(pool) {
  std::lock_guard lock(pool_.mutex_);
  ++pool_.held_;
}

BackgroundWork::Hold::~Hold() {
  {
    std::lock_guard lock(pool_.mutex_);
    --pool_.held_;
  }
  pool_.changed_.notify_all();
}

bool BackgroundWork::idle() const {
  std::lock_guard lock(mutex_);
  return idleLocked();
}

bool BackgroundWork::waitUntilIdle(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return idleLocked(); });
}

void BackgroundWork::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping and drained
    std::function<void()> work = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    lock.unlock();
    try {
      work();
    } catch (...) {
      // Background work reports through the main-thread queue, never by throwing: an escaped
      // exception is dropped rather than ending the process.
    }
    work = nullptr;  // release captures before reporting idle
    lock.lock();
    --running_;
    changed_.notify_all();
  }
}

}  // namespace platform
