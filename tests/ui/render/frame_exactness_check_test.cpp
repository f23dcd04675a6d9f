// A frame drawn only where it changed is checked, in debug builds, against a fresh render; the
// message says which pixel, where in points, and what draws there.
#include "ui/render/frame_exactness_check.h"

#include <gtest/gtest.h>

#include "support/frame_pixels.h"

namespace ui {
namespace {

constexpr double checkScale = 2;

DisplayList twoSquares(Color second) {
  return DisplayList{{100, 100},
                     Color::white(),
                     {FillCommand{{{10, 10}, {20, 20}}, {}, Color::rgb(0.8, 0.1, 0.1)},
                      FillCommand{{{50, 50}, {20, 20}}, {}, second}},
                     std::nullopt,
                     {}};
}

// Puts one opaque black pixel on the window behind the compositor's back, inside the first square.
void scribble(cairo_surface_t* image) {
  cairo_surface_flush(image);
  unsigned char* pixel =
      cairo_image_surface_get_data(image) + 30 * cairo_image_surface_get_stride(image) + 30 * 4;
  pixel[0] = pixel[1] = pixel[2] = 0;
  pixel[3] = 0xff;
  cairo_surface_mark_dirty(image);
}

TEST(FrameExactness, AFrameDrawnInPartAgreesWithAFreshRender) {
  testsupport::CompositedWindow window({100, 100}, checkScale);
  window.draw(twoSquares(Color::rgb(0.1, 0.1, 0.8)));
  const DisplayList changed = twoSquares(Color::rgb(0.1, 0.7, 0.1));
  const std::vector<Rect> areas = window.draw(changed);
  ASSERT_LT(window.drawnFraction(areas), 0.5) << "the change is drawn in part";
  EXPECT_EQ(frameExactnessFault(window.image(), changed, checkScale, areas), std::nullopt);
}

TEST(FrameExactness, APixelLeftBehindIsNamedWithWhatDrawsThere) {
  testsupport::CompositedWindow window({100, 100}, checkScale);
  window.draw(twoSquares(Color::rgb(0.1, 0.1, 0.8)));
  scribble(window.image());
  const DisplayList changed = twoSquares(Color::rgb(0.1, 0.7, 0.1));
  const std::vector<Rect> areas{{{98, 98}, {44, 44}}};
  const std::optional<std::string> fault =
      frameExactnessFault(window.image(), changed, checkScale, areas);
  ASSERT_TRUE(fault.has_value());
  EXPECT_NE(fault->find("device pixel (30, 30)"), std::string::npos) << *fault;
  EXPECT_NE(fault->find("(15.25, 15.25) in points"), std::string::npos) << *fault;
  EXPECT_NE(fault->find("#0 Fill"), std::string::npos) << *fault;
  EXPECT_EQ(fault->find("#1 Fill"), std::string::npos) << *fault;
  EXPECT_NE(fault->find("[98, 98, 44 x 44]"), std::string::npos) << *fault;
}

#ifndef NDEBUG
TEST(FrameExactnessDeathTest, TheCompositorStopsADebugBuildOnAFrameThatIsNotExact) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        testsupport::CompositedWindow window({100, 100}, checkScale);
        window.draw(twoSquares(Color::rgb(0.1, 0.1, 0.8)));
        scribble(window.image());
        window.draw(twoSquares(Color::rgb(0.1, 0.7, 0.1)));
      },
      "Frame damage missed a change there");
}
#endif

}  // namespace
}  // namespace ui
