#pragma once

#include <cstdint>

#include "ui/render/surface_cache.h"

namespace ui {

// Identifies a blurred shadow mask: everything that shapes its pixels and nothing that only
// places it, so a card that scrolls or moves keeps hitting the same mask.
struct ShadowMaskKey {
  std::int64_t width = 0;     // shadowed bounds, 1/64 points
  std::int64_t height = 0;    // shadowed bounds, 1/64 points
  std::int64_t radius = 0;    // blur radius, 1/64 points
  std::int64_t scale = 0;     // pixels per point, 1/64ths
  std::uint64_t content = 0;  // hash of what is drawn, relative to the bounds' origin
  bool operator==(const ShadowMaskKey&) const = default;
};

// The blurred masks of every shadow drawn lately.
SurfaceCache<ShadowMaskKey>& shadowMaskCache();

}  // namespace ui
