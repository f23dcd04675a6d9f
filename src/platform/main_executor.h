#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace platform {

// The queue of work that must run on the main (interface) thread. Any thread may post; the host
// that owns the main thread (window host, headless host, a test) drains it.
class MainExecutor {
 public:
  static MainExecutor& shared();

  // Queues `work` and calls the wake handler so a sleeping host notices.
  void post(std::function<void()> work);

  // Runs queued work on the calling (main) thread until the queue is empty, including work posted
  // while draining. Returns how many items ran.
  size_t drain();

  bool empty() const;

  // Called after every post, on the posting thread; the window host pushes an event here.
  void setWakeHandler(std::function<void()> wake);

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  std::function<void()> wake_;
};

}  // namespace platform
