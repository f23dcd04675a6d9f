#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/render/display_list.h"

namespace ui {

// A frame the compositor draws at rest only where frame damage says it changed must come out with
// exactly the pixels of a whole fresh render: the next frame is again drawn only in part, on top
// of these pixels, so a change that damage leaves out stays on screen until something else draws
// over it. Debug builds (where NDEBUG is not defined) render the compositor's first frame drawn in
// part afresh and compare, then one in every few after it; release builds check nothing.
#ifdef NDEBUG
inline constexpr bool checksFrameExactness = false;
#else
inline constexpr bool checksFrameExactness = true;
#endif

// What differs between `target` (drawn in part: `areas`, device pixels) and a fresh render of
// `list` at `scale`, in words that name the first differing pixel, where it lies in points, the
// commands drawing there and the areas drawn; nothing when every pixel agrees.
std::optional<std::string> frameExactnessFault(cairo_surface_t* target, const DisplayList& list,
                                               double scale, const std::vector<Rect>& areas);

// Stops the program with frameExactnessFault's message when there is one (debug builds only).
void verifyFrameExact(cairo_surface_t* target, const DisplayList& list, double scale,
                      const std::vector<Rect>& areas);

}  // namespace ui
