#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "ui/core/cairo_handles.h"

namespace ui {

struct IconOutline;

// Icon outlines rasterised into alpha masks once per pixel size, so drawing an icon is one
// masked paint.
class IconMaskCache {
 public:
  static IconMaskCache& shared();

  // A new reference to an A8 mask of `width` x `height` pixels holding the whole outline, fitted
  // and centred (pass a size of the outline's aspect ratio to fill it); nullptr when the size is
  // empty or the mask cannot be made.
  SurfaceHandle mask(const IconOutline& outline, int width, int height);

 private:
  struct Raster {
    const IconOutline* outline = nullptr;
    int width = 0;
    int height = 0;
    SurfaceHandle mask;
    std::uint64_t lastUse = 0;
  };
  // A few icons at a few sizes each; the limit only guards against a caller that animates sizes.
  static constexpr std::size_t rasterLimit = 256;

  std::mutex mutex_;
  std::vector<Raster> rasters_;
  std::uint64_t clock_ = 0;
};

}  // namespace ui
