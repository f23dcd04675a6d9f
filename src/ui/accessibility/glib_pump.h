#pragma once

#include <glib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ui {

// Runs the sources of GLib's default main context (D-Bus connections, their replies and
// timeouts) on the main thread, for a host whose loop sleeps somewhere else (SDL's event queue).
// A helper thread waits on the context's descriptors and its next timeout and, when one is due,
// posts dispatch() to the main executor, which wakes the host. The main thread never waits on
// GLib.
class GlibPump {
 public:
  GlibPump();
  ~GlibPump();
  GlibPump(const GlibPump&) = delete;
  GlibPump& operator=(const GlibPump&) = delete;

  // Main thread: runs what is ready, without waiting, then hands the helper what to wait on.
  void dispatch();

 private:
  void watch();
  void wakeHelper();

  std::mutex mutex_;
  std::condition_variable armedChanged_;
  std::vector<GPollFD> descriptors_;
  int timeoutMs_ = -1;
  bool armed_ = false;
  bool stopping_ = false;
  int wakeDescriptor_ = -1;
  // Null once the pump is gone, for dispatches still queued on the main executor.
  std::shared_ptr<std::atomic<GlibPump*>> self_;
  std::thread helper_;
};

}  // namespace ui
