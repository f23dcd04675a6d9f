/*
 * Tests GlibPump, which hands GLib main-context work to the platform's main executor so that GLib
 * sources run on the main thread once they are ready. Each test drains the executor first so
 * leftovers from earlier tests do not count, then creates a pump. It then makes a source become
 * ready: a timeout, a readable pipe, or an idle source added from another thread.
 * runMainThreadUntil drains the executor until the callback's flag is set. The first test also
 * checks that dispatch returns without waiting for a timeout that is not yet due.
 */
#include "ui/accessibility/glib_pump.h"

#include <glib-unix.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/main_executor.h"

namespace ui {
namespace {

// Drains the main executor, as a host's loop would when woken, until `done` or a deadline.
bool runMainThreadUntil(const bool& done) {
  // The five-second deadline makes a wake that never comes fail the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    platform::MainExecutor::shared().drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done;
}

TEST(GlibPump, ATimeoutDueLaterRunsOnTheMainThreadWithoutItWaiting) {
  platform::MainExecutor::shared().drain();
  GlibPump pump;
  bool fired = false;
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id ranOn;
  struct Seen {
    bool* fired;
    std::thread::id* ranOn;
  } seen{&fired, &ranOn};
  // The timeout is due in 30 ms and dispatch must return within 25 ms, so dispatch cannot have
  // waited for it.
  g_timeout_add(
      30,
      +[](gpointer data) -> gboolean {
        auto* s = static_cast<Seen*>(data);
        *s->fired = true;
        *s->ranOn = std::this_thread::get_id();
        return G_SOURCE_REMOVE;
      },
      &seen);
  const auto started = std::chrono::steady_clock::now();
  pump.dispatch();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(25))
      << "dispatching never waits for what is not due";
  EXPECT_FALSE(fired);
  ASSERT_TRUE(runMainThreadUntil(fired)) << "the helper asked the main thread to dispatch";
  // The callback ran on the thread that drains the executor, which is the test's own thread.
  EXPECT_EQ(ranOn, main);
}

TEST(GlibPump, ADescriptorBecomingReadableWakesTheMainThread) {
  platform::MainExecutor::shared().drain();
  GlibPump pump;
  int pipe[2];
  ASSERT_TRUE(g_unix_open_pipe(pipe, FD_CLOEXEC, nullptr));
  bool read = false;
  const guint source = g_unix_fd_add(
      pipe[0], G_IO_IN,
      +[](gint fd, GIOCondition, gpointer data) -> gboolean {
        // Reading the byte keeps the pipe from staying readable, since the source stays installed.
        char byte = 0;
        EXPECT_EQ(::read(fd, &byte, 1), 1);
        *static_cast<bool*>(data) = true;
        return G_SOURCE_CONTINUE;
      },
      &read);
  // Dispatching before anything is written means the wake must come from the descriptor becoming
  // readable later.
  pump.dispatch();
  std::thread writer([fd = pipe[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(write(fd, "x", 1), 1);
  });
  EXPECT_TRUE(runMainThreadUntil(read));
  writer.join();
  // The source is removed before its descriptors are closed.
  g_source_remove(source);
  close(pipe[0]);
  close(pipe[1]);
}

// A reply finished on another thread (how GIO and D-Bus deliver theirs) arrives as a source
// attached to the context from that thread.
TEST(GlibPump, WorkAttachedFromAnotherThreadWakesTheMainThread) {
  platform::MainExecutor::shared().drain();
  GlibPump pump;
  pump.dispatch();
  bool ran = false;
  std::thread worker([&ran] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // g_idle_add attaches to the default context from the worker's thread.
    g_idle_add(
        +[](gpointer data) -> gboolean {
          *static_cast<bool*>(data) = true;
          return G_SOURCE_REMOVE;
        },
        &ran);
  });
  // The worker is joined before draining, so the source is already attached; the test checks that
  // this reaches the main thread.
  worker.join();
  EXPECT_TRUE(runMainThreadUntil(ran));
}

}  // namespace
}  // namespace ui
