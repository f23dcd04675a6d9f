#include "ui/core/pixel_grid.h"

#include <algorithm>
#include <cmath>

namespace ui {

void maskAtDevicePixel(cairo_t* cr, cairo_surface_t* mask, Point origin) {
  double x = origin.x;
  double y = origin.y;
  cairo_user_to_device(cr, &x, &y);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // Halves round up, never away from zero, so the mask lands on the same pixel wherever the
  // device origin is: a frame drawn in bands puts part of a mask at negative coordinates.
  cairo_mask_surface(cr, mask, std::floor(x + 0.5), std::floor(y + 0.5));
  cairo_restore(cr);
}

namespace {

// `rect`'s corners in device space, ordered, then turned back into a user-space rectangle
// after `snap` moves them onto whole pixels.
struct DeviceEdges {
  double left, top, right, bottom;
};

template <class Snap>
Rect snapped(cairo_t* cr, const Rect& rect, Snap snap) {
  double x0 = rect.minX();
  double y0 = rect.minY();
  double x1 = rect.maxX();
  double y1 = rect.maxY();
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  DeviceEdges edges =
      snap(DeviceEdges{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
  cairo_device_to_user(cr, &edges.left, &edges.top);
  cairo_device_to_user(cr, &edges.right, &edges.bottom);
  return {{edges.left, edges.top}, {edges.right - edges.left, edges.bottom - edges.top}};
}

}  // namespace

Rect pixelAligned(cairo_t* cr, const Rect& rect) {
  return snapped(cr, rect, [](DeviceEdges e) {
    return DeviceEdges{std::floor(e.left), std::floor(e.top), std::ceil(e.right),
                       std::ceil(e.bottom)};
  });
}

Rect pixelInterior(cairo_t* cr, const Rect& rect) {
  return snapped(cr, rect, [](DeviceEdges e) {
    const double left = std::ceil(e.left);
    const double top = std::ceil(e.top);
    return DeviceEdges{left, top, std::max(left, std::floor(e.right)),
                       std::max(top, std::floor(e.bottom))};
  });
}

}  // namespace ui
