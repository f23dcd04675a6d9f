#include "ui/render/shadow_mask_cache.h"

namespace ui {

SurfaceCache<ShadowMaskKey>& shadowMaskCache() {
  // A full-width card's mask at scale 3 takes about a megabyte.
  static SurfaceCache<ShadowMaskKey> cache(6u << 20, 64);
  return cache;
}

}  // namespace ui
