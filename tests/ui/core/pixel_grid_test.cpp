#include "ui/core/pixel_grid.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// A bitmap put down at a half pixel lands on the same pixel on either side of the device origin:
// a frame drawn in bands must not move it by one where a band starts.
TEST(PixelGrid, HalvesRoundUpOnBothSidesOfTheOrigin) {
  struct Case {
    double device;
    double pixel;
  };
  for (const Case c :
       {Case{0.5, 1}, Case{-0.5, 0}, Case{-1.5, -1}, Case{2.49, 2}, Case{-2.51, -3}}) {
    EXPECT_EQ(nearestPixel(c.device), c.pixel) << c.device;
  }
}

TEST(PixelGrid, CoveringGrowsAndInsideShrinksToWholePixels) {
  const Rect device{{0.25, -1.5}, {2.5, 3}};  // x 0.25...2.75, y -1.5...1.5
  EXPECT_EQ(pixelsCovering(device), (Rect{{0, -2}, {3, 4}}));
  EXPECT_EQ(pixelsInside(device), (Rect{{1, -1}, {1, 2}}));
  // Narrower than a pixel: nothing lies wholly inside, and the result is empty rather than
  // turned inside out (a negative width would still "intersect" other rectangles).
  const Rect sliver = pixelsInside({{3.2, 0}, {0.5, 4}});
  EXPECT_EQ(sliver.width(), 0);
  EXPECT_EQ(sliver.height(), 4);
}

TEST(PixelGrid, PhaseRollsOverIntoTheNextPixel) {
  double whole = 0;
  int phase = 0;
  splitPixel(10.97, whole, phase);
  EXPECT_EQ(whole, 11);
  EXPECT_EQ(phase, 0);
  splitPixel(-0.3, whole, phase);
  EXPECT_EQ(whole, -1);
  EXPECT_EQ(phase, 6);
}

}  // namespace
}  // namespace ui
