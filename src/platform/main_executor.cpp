#include "platform/main_executor.h"

#include <memory>

namespace platform {

MainExecutor& MainExecutor::shared() {
  static MainExecutor* const executor = std::make_unique<MainExecutor>().release();
  return *executor;
}

void MainExecutor::post(std::function<void()> work) {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    wake = wake_;
  }
  if (wake) wake();
}

size_t MainExecutor::drain() {
  size_t ran = 0;
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return ran;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
    ++ran;
  }
}

bool MainExecutor::empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

void MainExecutor::setWakeHandler(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

}  // namespace platform
