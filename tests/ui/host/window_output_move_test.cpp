// A window moved between monitors of different densities, as a person drags it from a laptop's
// screen to an external one: a compositor of the test's own (wayland_test_compositor.h) with two
// outputs, at scales 1 and 2, tells the window's surface which it lies on (wl_surface enter and
// leave). The window must draw at the densest of them, and at that one alone once it left the
// other. It needs no display.
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "test_compositor_fixture.h"
#include "ui/ui.h"
#include "window_pixels.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// A red square of 100 points in the top-left corner on white.
View redCornerOnWhite() {
  return VStack(HorizontalAlignment::leading, 0,
                {Fill(Color::rgb(1, 0, 0)).frame(FrameSize{100, 100}), Spacer()})
      .frame(FrameLimits{
          .maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
      .background(Fill(Color::white()));
}

class WaylandOutputMoveTest : public testing::TestCompositorFixture {};

TEST_F(WaylandOutputMoveTest, TheWindowDrawsAtTheDensestOutputItLiesOn) {
  ASSERT_NO_FATAL_FAILURE(open(redCornerOnWhite(), {1, 2}));
  using Change = void (testing::WaylandTestCompositor::*)(std::size_t);
  const struct {
    const char* step;
    Change change;
    std::size_t output;
    int scale;
  } steps[] = {
      {"shown on the first", &testing::WaylandTestCompositor::enter, 0, 1},
      {"across both", &testing::WaylandTestCompositor::enter, 1, 2},
      {"moved off the first", &testing::WaylandTestCompositor::leave, 0, 2},
      {"across both again", &testing::WaylandTestCompositor::enter, 0, 2},
      {"moved off the second", &testing::WaylandTestCompositor::leave, 1, 1},
  };
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "output_move_shown.png";
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    (compositor_.get()->*s.change)(s.output);
    EXPECT_TRUE(pumpUntil([&] { return host_->scale() == s.scale; }))
        << "drawn at " << host_->scale();
    host_->runFor(100ms);
    EXPECT_EQ(host_->runtime().windowSize(), (Size{390, 844})) << "the size in points stays";

    // The frame shown is at that density: the square's 100 points are 100 pixels at 1, 200 at 2.
    ASSERT_TRUE(host_->writeScreenshot(file));
    cairo_surface_t* shown = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(shown), CAIRO_STATUS_SUCCESS);
    const testing::WindowImage image = testing::WindowImage::fromSurface(shown);
    cairo_surface_destroy(shown);
    ASSERT_EQ(image.width, 390 * s.scale);
    ASSERT_EQ(image.height, 844 * s.scale);
    const int side = 100 * s.scale;
    EXPECT_EQ(testing::pixelsOfColour(image, 0xff0000, {0, 0, side, side}), side * side);
    EXPECT_EQ(testing::pixelsOfColour(image, 0xff0000, {side, 0, 50, side + 50}), 0);
    EXPECT_EQ(testing::pixelsOfColour(image, 0xff0000, {0, side, side + 50, 50}), 0);
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace ui
