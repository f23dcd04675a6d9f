#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>

#include "ui/core/geometry.h"

namespace ui {

// Where drawing meets the device's pixel grid. Every place that puts something on whole pixels
// (a bitmap's origin, a damaged area, a clip that must cut no pixel in part, a cached bitmap's key)
// asks here, so that all of them agree on which pixel a coordinate falls on.

// The whole pixel nearest to a device coordinate. Halves round up, never away from zero, so
// something lands on the same pixel wherever the device origin is: a frame drawn in bands puts
// part of a bitmap at negative coordinates.
inline double nearestPixel(double device) {
  return std::floor(device + 0.5);
}
inline Point nearestPixel(Point device) {
  return {nearestPixel(device.x), nearestPixel(device.y)};
}

// `rect` (points) in device pixels at `scale`.
inline Rect deviceRect(const Rect& rect, double scale) {
  return {{rect.minX() * scale, rect.minY() * scale},
          {rect.width() * scale, rect.height() * scale}};
}

// The whole pixels that `device` (a rectangle in device pixels) touches: its edges moved outwards
// to whole pixels.
inline Rect pixelsCovering(const Rect& device) {
  const double left = std::floor(device.minX());
  const double top = std::floor(device.minY());
  return {{left, top}, {std::ceil(device.maxX()) - left, std::ceil(device.maxY()) - top}};
}

// The whole pixels wholly inside `device`: its edges moved inwards to whole pixels. Zero wide or
// high where no pixel lies wholly inside.
inline Rect pixelsInside(const Rect& device) {
  const double left = std::ceil(device.minX());
  const double top = std::ceil(device.minY());
  return {{left, top},
          {std::max(left, std::floor(device.maxX())) - left,
           std::max(top, std::floor(device.maxY())) - top}};
}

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

DevicePlace devicePlace(cairo_t* cr, double x, double y);

// Paints the current source of `cr` through `mask`, one mask pixel per device pixel, with the
// mask's top-left corner at the device pixel nearest to `origin` (user space).
// Without a scale or a fractional offset in the pattern, pixman composites the mask directly
// instead of through its far slower resampling filters, and icons stay crisp.
void maskAtDevicePixel(cairo_t* cr, cairo_surface_t* mask, Point origin);

// `rect` (user space) grown outwards to whole device pixels, so clipping to it cuts no pixel in
// part and leaves antialiased edges inside it untouched.
Rect pixelAligned(cairo_t* cr, const Rect& rect);

// The whole device pixels inside `rect` (user space), as a rectangle in user space; empty (zero
// width or height) when no pixel lies wholly inside.
Rect pixelInterior(cairo_t* cr, const Rect& rect);

}  // namespace ui
