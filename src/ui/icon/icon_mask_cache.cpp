#include "ui/icon/icon_mask_cache.h"

#include <algorithm>

#include "ui/icon/icon_outline.h"

namespace ui {

IconMaskCache& IconMaskCache::shared() {
  static IconMaskCache cache;
  return cache;
}

SurfaceHandle IconMaskCache::mask(const IconOutline& outline, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  const std::lock_guard lock(mutex_);
  const auto cached = std::find_if(rasters_.begin(), rasters_.end(), [&](const Raster& r) {
    return r.width == width && r.height == height && r.outline == &outline;
  });
  if (cached != rasters_.end()) {
    cached->lastUse = ++clock_;
    return retained(cached->mask.get());
  }

  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  {
    const ContextHandle cr(cairo_create(surface.get()));
    fillIconOutline(cr.get(), outline, width, height);
  }
  cairo_surface_flush(surface.get());

  if (rasters_.size() >= rasterLimit) {
    rasters_.erase(
        std::min_element(rasters_.begin(), rasters_.end(),
                         [](const Raster& l, const Raster& r) { return l.lastUse < r.lastUse; }));
  }
  rasters_.push_back({&outline, width, height, retained(surface.get()), ++clock_});
  return surface;
}

}  // namespace ui
