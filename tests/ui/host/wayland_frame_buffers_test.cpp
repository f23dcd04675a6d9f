#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "ui/host/window_host.h"
#include "ui/ui.h"
#include "window_fixture.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// The shared-memory frame buffers this process has mapped, as the system lists them.
int mappedFrameBuffers() {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);) {
    if (line.find("wl-shm-frame") != std::string::npos) ++count;
  }
  return count;
}

struct SlidingSheet {
  State<bool> open{false};
  View body() const {
    return VStack({Button("Slide in", [this] { open.set(true); }), Spacer()})
        .sheet(open.binding(), [] {
          return VStack({Text("Slid in"), Spacer()});
        });
  }
};

class WindowHostWaylandBuffers : public testing::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    if (!WindowHost::opensNativeWaylandWindows()) GTEST_SKIP() << "a Wayland window's buffers";
  }
};

// The compositor keeps reading the frame shown until the next one is, so two buffers take turns; a
// frame that finds both held waits for one to come back without blocking the window, and the
// motion goes on at the compositor's pace. Each window-sized buffer more is megabytes resident.
TEST_F(WindowHostWaylandBuffers, ASheetSlidesInOnTwoBuffersTakingTurns) {
  host_ = std::make_unique<WindowHost>(SlidingSheet{}, WindowOptions{.title = "Two buffers"});
  ASSERT_TRUE(pumpUntil([&] { return host_->frameCount() > 0; }));
  settle();
  const int before = host_->frameCount();
  clickOn("Slide in");
  ASSERT_TRUE(pumpUntil([&] { return host_->runtime().isAnimating(); }));
  ASSERT_TRUE(pumpUntil([&] { return !host_->runtime().isAnimating(); }));
  host_->runFor(100ms);
  EXPECT_GT(host_->frameCount() - before, 4) << "the sheet moved in steps";
  EXPECT_EQ(host_->runtime().layers().back().frame.y(),
            844 - host_->runtime().layers().back().frame.height());
  EXPECT_EQ(mappedFrameBuffers(), 2);
}

}  // namespace
}  // namespace ui
