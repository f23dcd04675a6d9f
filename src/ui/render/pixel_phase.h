#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>

namespace ui {

// Bitmaps cached across frames (gradient fills, outline corners) are rendered for where their
// shape falls within a device pixel, to an eighth, so one drawn at x = 10.3 is not reused at x =
// 10.6. Sizes in their keys are kept in 1/64 points.
constexpr int pixelPhaseSteps = 8;

inline std::int64_t sixtyFourths(double value) {
  return std::llround(value * 64);
}

// Splits a device coordinate into whole pixels and a phase in eighths (0...7).
inline void splitPixel(double device, double& whole, int& phase) {
  whole = std::floor(device);
  phase = static_cast<int>(std::lround((device - whole) * pixelPhaseSteps));
  if (phase == pixelPhaseSteps) {
    whole += 1;
    phase = 0;
  }
}

// Where a point in user space falls on the device: the whole pixel at or before it, and the
// phase within that pixel, on each axis.
struct DevicePlace {
  double wholeX = 0;
  double wholeY = 0;
  int phaseX = 0;  // eighths of a pixel
  int phaseY = 0;  // eighths of a pixel
};

inline DevicePlace devicePlace(cairo_t* cr, double x, double y) {
  cairo_user_to_device(cr, &x, &y);
  DevicePlace place;
  splitPixel(x, place.wholeX, place.phaseX);
  splitPixel(y, place.wholeY, place.phaseY);
  return place;
}

}  // namespace ui
