#pragma once

#include <cairo.h>

#include <memory>

namespace ui {

// Owning handles for cairo objects. A handle holds one reference; `retained` adds a reference so
// a cached surface can be handed out while the cache stays free to drop its own.
struct CairoSurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoContextRelease {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct CairoPatternRelease {
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};

using SurfaceHandle = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using ContextHandle = std::unique_ptr<cairo_t, CairoContextRelease>;
using PatternHandle = std::unique_ptr<cairo_pattern_t, CairoPatternRelease>;

inline SurfaceHandle retained(cairo_surface_t* surface) {
  return SurfaceHandle(surface ? cairo_surface_reference(surface) : nullptr);
}

}  // namespace ui
