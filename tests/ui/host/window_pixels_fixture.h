#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "support/frame_pixels.h"
#include "ui/ui.h"
#include "window_fixture.h"
#include "window_pixels.h"

namespace ui::testing {

// Window tests that read what the display server shows of the window and compare it with the
// runtime's frame drawn afresh.
class WindowPixelsFixture : public WindowFixture {
 protected:
  // Opens `root` and finds its window among the display server's pixels.
  void openAndFind(View root, std::string title) {
    ASSERT_NO_FATAL_FAILURE(open(std::move(root), std::move(title)));
    std::string whyNot;
    pixels_ = WindowPixels::forWindow(host_->nativeWindow(), whyNot);
    ASSERT_TRUE(pixels_) << whyNot;
    // A compositor draws the pointer into its output, over the window it hovers: hidden, it is
    // not taken for the window's own pixels.
    SDL_ShowCursor(SDL_DISABLE);
    // A compositor may still be bringing the window in (weston zooms it up); look again a little
    // later until it shows the frame drawn.
    ASSERT_TRUE(pumpUntil([&] {
      host_->runFor(std::chrono::milliseconds(50));
      return pixels_->find(expected());
    })) << "the window's frame is nowhere on the screen";
  }

  // The runtime's current frame drawn afresh at the window's density.
  WindowImage expected() {
    const SurfaceHandle image =
        testsupport::freshRender(host_->runtime().displayList(), host_->scale());
    return WindowImage::fromSurface(image.get());
  }

  std::unique_ptr<WindowPixels> pixels_;
};

}  // namespace ui::testing
