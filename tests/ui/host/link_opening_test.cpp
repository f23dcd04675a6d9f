#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/background_work.h"
#include "support/scoped_environment.h"
#include "support/temporary_folder.h"
#include "ui/host/sdl_services.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// The system opener that SDL starts ("xdg-open" on the PATH) replaced by a script that writes down
// the address it was given, so that the test sees what a browser would have been asked to open.
class RecordingOpener {
 public:
  RecordingOpener()
      : path_("PATH", folder_.path().string() + ":" + std::string(std::getenv("PATH"))) {
    const std::filesystem::path script = folder_.path() / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened().string()
                          << ".part' && mv '" << opened().string() << ".part' '"
                          << opened().string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }

  std::filesystem::path opened() const { return folder_.path() / "opened"; }

  // The address opened, once it has been, within `limit`.
  std::string waitForOpened(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(opened()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
    }
    std::ifstream in(opened());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  orvix::testing::TemporaryFolder folder_;
  testsupport::ScopedEnvironment path_;
};

// Work on the shared pool can run for long (an activity load waits on the network); a link tapped
// meanwhile still opens at once.
TEST(LinkOpening, DoesNotWaitBehindBackgroundWork) {
  const RecordingOpener opener;
  std::mutex mutex;
  std::condition_variable changed;
  bool released = false;
  auto& pool = platform::BackgroundWork::shared();
  for (int i = 0; i < 8; ++i) {  // every worker busy, and more waiting
    pool.post([&] {
      std::unique_lock lock(mutex);
      changed.wait_for(lock, 30s, [&] { return released; });
    });
  }

  SdlServices(0).openURL("https://orvix.example/terms");
  const std::string opened = opener.waitForOpened(5s);

  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  ASSERT_TRUE(pool.waitUntilIdle(10s));
  EXPECT_EQ(opened, "https://orvix.example/terms");
}

}  // namespace
}  // namespace ui
