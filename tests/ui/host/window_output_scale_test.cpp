// A Wayland window follows its output's scale when a person changes it in the display settings:
// the compositor's output manager (phoc offers one; elsewhere this skips) sets the output's scale
// while the window is open, and the window must be drawn at the new density and shown at it, as
// the compositor's own pixels read back say.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "support/frame_pixels.h"
#include "ui/ui.h"
#include "wayland_output_configuration.h"
#include "window_fixture.h"
#include "window_pixels.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t red = 0xff0000;

// A red square of 100 points in the top-left corner on white.
View squareOnWhite() {
  return VStack(HorizontalAlignment::leading, 0,
                {Fill(Color::rgb(1, 0, 0)).frame(FrameSize{100, 100}), Spacer()})
      .frame(FrameLimits{
          .maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
      .background(Fill(Color::white()));
}

// Puts the output's scale back whatever the test did: the compositor outlives the test.
class ScaleKept {
 public:
  explicit ScaleKept(testing::WaylandOutputConfiguration& output)
      : output_(output), scale_(output.scale()) {}
  ~ScaleKept() {
    if (output_.scale() != scale_) output_.setScale(scale_);
  }
  ScaleKept(const ScaleKept&) = delete;
  ScaleKept& operator=(const ScaleKept&) = delete;

 private:
  testing::WaylandOutputConfiguration& output_;
  double scale_;
};

class WindowHostOutputScaleTest : public testing::WindowFixture {};

TEST_F(WindowHostOutputScaleTest, TheWindowFollowsItsOutputsScaleAsItChanges) {
  if (!WindowHost::opensNativeWaylandWindows()) GTEST_SKIP() << "output scales are Wayland's";
  const std::unique_ptr<testing::WaylandOutputConfiguration> output =
      testing::WaylandOutputConfiguration::connect();
  if (!output) GTEST_SKIP() << "the compositor offers no output management";
  const ScaleKept kept(*output);
  const double first = output->scale();
  ASSERT_NO_FATAL_FAILURE(open(squareOnWhite(), "Output scale"));
  ASSERT_EQ(host_->scale(), first);
  // The window fills its output, so its size in points follows the scale as well.
  const Size outputPixels{host_->runtime().windowSize().width * first,
                          host_->runtime().windowSize().height * first};
  std::string whyNot;
  const std::unique_ptr<testing::WindowPixels> pixels =
      testing::WindowPixels::forWindow(host_->nativeWindow(), whyNot);
  ASSERT_TRUE(pixels) << whyNot;
  SDL_ShowCursor(SDL_DISABLE);

  // Down to 1, then back to where it was.
  for (const double scale : {1.0, first}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const int frames = host_->frameCount();
    ASSERT_TRUE(output->setScale(scale));
    const Size points{outputPixels.width / scale, outputPixels.height / scale};
    EXPECT_TRUE(pumpUntil([&] {
      return host_->scale() == scale && host_->runtime().windowSize() == points &&
             host_->frameCount() > frames;
    })) << "scale "
        << host_->scale() << ", " << host_->runtime().windowSize().width << " x "
        << host_->runtime().windowSize().height << " points";
    host_->runFor(100ms);

    // What the compositor shows is the frame drawn afresh at the new density.
    const SurfaceHandle drawn =
        testsupport::freshRender(host_->runtime().displayList(), host_->scale());
    const testing::WindowImage expected = testing::WindowImage::fromSurface(drawn.get());
    ASSERT_TRUE(pumpUntil([&] {
      host_->runFor(50ms);
      return pixels->find(expected);
    })) << "the frame at the new density is nowhere on the screen";
    const std::optional<testing::WindowImage> shown = pixels->read();
    ASSERT_TRUE(shown);
    EXPECT_EQ(testing::changedPixels(expected, *shown), 0)
        << "differs in " << testing::changedBox(expected, *shown);
    // The square's 100 points are 100 pixels at 1 and 200 at 2, and no more.
    const int side = static_cast<int>(100 * scale);
    EXPECT_EQ(testing::pixelsOfColour(*shown, red, {0, 0, side, side}), side * side);
    EXPECT_EQ(testing::pixelsOfColour(*shown, red, {side, 0, 50, side + 50}), 0);
    EXPECT_EQ(testing::pixelsOfColour(*shown, red, {0, side, side + 50, 50}), 0);
  }
}

}  // namespace
}  // namespace ui
