#include "ui/core/pixel_grid.h"

#include <algorithm>

namespace ui {

DevicePlace devicePlace(cairo_t* cr, double x, double y) {
  cairo_user_to_device(cr, &x, &y);
  DevicePlace place;
  splitPixel(x, place.wholeX, place.phaseX);
  splitPixel(y, place.wholeY, place.phaseY);
  return place;
}

void maskAtDevicePixel(cairo_t* cr, cairo_surface_t* mask, Point origin) {
  double x = origin.x;
  double y = origin.y;
  cairo_user_to_device(cr, &x, &y);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_mask_surface(cr, mask, nearestPixel(x), nearestPixel(y));
  cairo_restore(cr);
}

namespace {

// `rect` in device space, its corners ordered, under `cr`'s transformation.
Rect toDevice(cairo_t* cr, const Rect& rect) {
  double x0 = rect.minX();
  double y0 = rect.minY();
  double x1 = rect.maxX();
  double y1 = rect.maxY();
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  const double left = std::min(x0, x1);
  const double top = std::min(y0, y1);
  return {{left, top}, {std::max(x0, x1) - left, std::max(y0, y1) - top}};
}

Rect toUser(cairo_t* cr, const Rect& device) {
  double left = device.minX();
  double top = device.minY();
  double right = device.maxX();
  double bottom = device.maxY();
  cairo_device_to_user(cr, &left, &top);
  cairo_device_to_user(cr, &right, &bottom);
  return {{left, top}, {right - left, bottom - top}};
}

}  // namespace

Rect pixelAligned(cairo_t* cr, const Rect& rect) {
  return toUser(cr, pixelsCovering(toDevice(cr, rect)));
}

Rect pixelInterior(cairo_t* cr, const Rect& rect) {
  return toUser(cr, pixelsInside(toDevice(cr, rect)));
}

}  // namespace ui
