#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_pumping.h"
#include "support/scoped_environment.h"
#include "ui/host/window_host.h"
#include "ui/ui.h"
#include "wayland_test_compositor.h"

namespace ui::testing {

// Tests of the native Wayland window on a compositor of the test's own (wayland_test_compositor.h):
// the compositor serves from a folder of the test's own, and the window opens on it whatever
// display the test was started with, or none.
class TestCompositorFixture : public ::testing::Test {
 protected:
  // Starts the compositor with outputs of `outputScales` and opens `root` on it at 390 x 844
  // points, once the window is ready for touches.
  void open(View root, const std::vector<int>& outputScales = {}) {
    char folder[] = "/tmp/orvix-compositor-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    std::string whyNot;
    compositor_ = WaylandTestCompositor::start(folder_, {390, 844}, outputScales, whyNot);
    ASSERT_TRUE(compositor_) << whyNot;
    const auto set = [&](const char* name, std::optional<std::string> value) {
      environment_.push_back(std::make_unique<testsupport::ScopedEnvironment>(name, value));
    };
    set("XDG_RUNTIME_DIR", folder_);
    set("WAYLAND_DISPLAY", compositor_->socketName());
    set("WAYLAND_SOCKET", std::nullopt);
    set("SDL_VIDEODRIVER", "wayland");
    ASSERT_TRUE(WindowHost::opensNativeWaylandWindows());
    host_ = std::make_unique<WindowHost>(std::move(root), WindowOptions{.title = "Test"});
    ASSERT_TRUE(pumpUntil([&] { return host_->frameCount() > 0 && compositor_->touchable(); }))
        << "the window never opened or never took the touch screen";
  }

  void TearDown() override {
    host_.reset();
    compositor_.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    environment_.clear();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  bool pumpUntil(const std::function<bool()>& done) { return pumpHostUntil(*host_, done); }
  std::optional<TreeNode> node(std::string_view text) { return findNode(*host_, text); }

  std::string folder_;
  std::unique_ptr<WaylandTestCompositor> compositor_;
  std::vector<std::unique_ptr<testsupport::ScopedEnvironment>> environment_;
  std::unique_ptr<WindowHost> host_;
};

}  // namespace ui::testing
