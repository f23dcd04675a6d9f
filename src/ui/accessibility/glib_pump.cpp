#include "ui/accessibility/glib_pump.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "platform/main_executor.h"

namespace ui {
namespace {

// Sources dispatched in one call at most, so a flood of messages cannot hold up a frame; the rest
// run on the next call, which the helper asks for at once.
constexpr int dispatchesPerCall = 64;

}  // namespace

GlibPump::GlibPump()
    : wakeDescriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      self_(std::make_shared<std::atomic<GlibPump*>>(this)) {
  if (wakeDescriptor_ < 0) throw std::runtime_error("cannot make an event descriptor");
  // The main thread owns the context for the pump's life: GLib signals a context's wakeup
  // descriptor, which the helper waits on, only when a source is attached from a thread other
  // than its owner's. Without an owner, work finished on another thread (a D-Bus reply) would sit
  // unnoticed until something else woke the host.
  g_main_context_acquire(g_main_context_default());
  helper_ = std::thread([this] { watch(); });
}

GlibPump::~GlibPump() {
  self_->store(nullptr);
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  armedChanged_.notify_all();
  wakeHelper();
  helper_.join();
  close(wakeDescriptor_);
  g_main_context_release(g_main_context_default());
}

void GlibPump::wakeHelper() {
  const std::uint64_t one = 1;
  // A full counter already wakes the helper; nothing is lost when the write fails.
  [[maybe_unused]] const ssize_t written = write(wakeDescriptor_, &one, sizeof one);
}

void GlibPump::dispatch() {
  GMainContext* context = g_main_context_default();
  // Held since construction; acquiring again only counts (and fails on another thread).
  if (!g_main_context_acquire(context)) return;
  std::vector<GPollFD> descriptors(8);
  gint timeout = -1;
  for (int round = 0; round < dispatchesPerCall; ++round) {
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    gint count = 0;
    while ((count = g_main_context_query(context, priority, &timeout, descriptors.data(),
                                         static_cast<gint>(descriptors.size()))) >
           static_cast<gint>(descriptors.size())) {
      descriptors.resize(static_cast<size_t>(count));
    }
    descriptors.resize(static_cast<size_t>(count));
    // Readiness is for the helper to find; here only what is due without waiting runs.
    std::vector<GPollFD> now = descriptors;
    for (GPollFD& descriptor : now) descriptor.revents = 0;
    if (!now.empty()) g_poll(now.data(), static_cast<guint>(now.size()), 0);
    if (!g_main_context_check(context, priority, now.data(), static_cast<gint>(now.size()))) break;
    g_main_context_dispatch(context);
    timeout = 0;
  }
  g_main_context_release(context);
  {
    const std::lock_guard lock(mutex_);
    descriptors_ = std::move(descriptors);
    timeoutMs_ = timeout;
    armed_ = true;
  }
  armedChanged_.notify_all();
  wakeHelper();
}

void GlibPump::watch() {
  std::vector<pollfd> polled;
  for (;;) {
    int timeout = -1;
    {
      std::unique_lock lock(mutex_);
      armedChanged_.wait(lock, [this] { return armed_ || stopping_; });
      if (stopping_) return;
      polled.clear();
      for (const GPollFD& descriptor : descriptors_) {
        polled.push_back({descriptor.fd, static_cast<short>(descriptor.events), 0});
      }
      timeout = timeoutMs_;
    }
    std::uint64_t drained = 0;
    [[maybe_unused]] const ssize_t read = ::read(wakeDescriptor_, &drained, sizeof drained);
    polled.push_back({wakeDescriptor_, POLLIN, 0});
    const int ready = poll(polled.data(), polled.size(), timeout);
    const bool woken = ready > 0 && (polled.back().revents & POLLIN) != 0;
    const bool due = ready == 0 || (ready > (woken ? 1 : 0));
    if (!due) continue;  // new descriptors to wait on, or stopping: look again
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
      armed_ = false;
    }
    platform::MainExecutor::shared().post([self = self_] {
      if (GlibPump* pump = self->load()) pump->dispatch();
    });
  }
}

}  // namespace ui
