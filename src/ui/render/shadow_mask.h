#pragma once

#include <cairo.h>

#include <functional>
#include <optional>

#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/core/cairo_handles.h"

namespace ui {

// The standard deviation, in pixels, of the blur a shadow of `radius` points gets at `scale`:
// radius / 2, the way the phone platform's shadow radius reads.
double shadowSigma(double radius, double scale);

// How far, in points, a shadow of `radius` spreads beyond the shadowed bounds at `scale`; its
// mask covers the bounds grown by this much on every side.
double shadowMargin(double radius, double scale);

// Draws a shadow's alpha with `draw`, given a context in points whose origin is the top-left
// corner of bounds of `size`, and blurs it into an A8 mask of `scale` pixels per point. Content
// beyond the margin is cut. nullptr when the mask would be empty or unreasonably large.
SurfaceHandle makeShadowMask(Size size, double radius, double scale,
                             const std::function<void(cairo_t*)>& draw);

// Paints `color` through `mask` (made for `radius` at `scale`, which is also the scale of `cr`)
// with the shadowed bounds' top-left corner at `origin` (user space). The mask lands on whole
// device pixels, which a blurred edge hides and which keeps the composite on pixman's direct
// path. Pixels wholly inside `covered` (user space) are skipped: the caller paints them opaquely
// afterwards anyway.
void paintShadowMask(cairo_t* cr, cairo_surface_t* mask, double radius, double scale, Point origin,
                     Color color, std::optional<Rect> covered);

}  // namespace ui
