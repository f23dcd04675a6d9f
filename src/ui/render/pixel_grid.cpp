#include "ui/render/pixel_grid.h"

#include <algorithm>
#include <cmath>

namespace ui {

void maskAtDevicePixel(cairo_t* cr, cairo_surface_t* mask, Point origin) {
  double x = origin.x;
  double y = origin.y;
  cairo_user_to_device(cr, &x, &y);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_mask_surface(cr, mask, std::round(x), std::round(y));
  cairo_restore(cr);
}

Rect pixelAligned(cairo_t* cr, const Rect& rect) {
  double x0 = rect.minX();
  double y0 = rect.minY();
  double x1 = rect.maxX();
  double y1 = rect.maxY();
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  double left = std::floor(std::min(x0, x1));
  double top = std::floor(std::min(y0, y1));
  double right = std::ceil(std::max(x0, x1));
  double bottom = std::ceil(std::max(y0, y1));
  cairo_device_to_user(cr, &left, &top);
  cairo_device_to_user(cr, &right, &bottom);
  return {{left, top}, {right - left, bottom - top}};
}

Rect pixelInterior(cairo_t* cr, const Rect& rect) {
  double x0 = rect.minX();
  double y0 = rect.minY();
  double x1 = rect.maxX();
  double y1 = rect.maxY();
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  double left = std::ceil(std::min(x0, x1));
  double top = std::ceil(std::min(y0, y1));
  double right = std::max(left, std::floor(std::max(x0, x1)));
  double bottom = std::max(top, std::floor(std::max(y0, y1)));
  cairo_device_to_user(cr, &left, &top);
  cairo_device_to_user(cr, &right, &bottom);
  return {{left, top}, {right - left, bottom - top}};
}

}  // namespace ui
