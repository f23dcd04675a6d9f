#pragma once

#include <cairo.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>

#include "ui/render/display_list.h"

namespace ui {

// Turns a display list into cairo calls at any scale (pixels per point). `cr` is in pixels; the
// renderer scales it. Shadow masks are blurred once per (shape, size, radius, scale) and cached.
void renderDisplayList(cairo_t* cr, const DisplayList& list, double scale);

// How a range at an opacity is composited: `exact` draws it into an offscreen group, as a whole
// render does; `foldSingleFills` paints a range of one plain fill straight through its outline at
// the opacity instead (no group to allocate and fill; a pixel may differ by one step of 255).
enum class GroupCompositing { exact, foldSingleFills };

// Paints commands [begin, end) of `list`, whose pushes and pops balance within the range, into
// `cr` (device pixels) at `scale`, culled to the clip of `cr`; the list's background is not
// painted. Where one of `substitutes` begins, its commands are not painted: `drawSubstitute` is
// called with its index instead, within the clips and groups that enclose it there.
void paintCommandRange(cairo_t* cr, const DisplayList& list, std::size_t begin, std::size_t end,
                       double scale, GroupCompositing groups = GroupCompositing::exact,
                       std::span<const MovingLayer> substitutes = {},
                       const std::function<void(std::size_t)>& drawSubstitute = {});

// Renders at `scale` into a new ARGB image and writes it as PNG; false when writing failed.
bool writePng(const DisplayList& list, double scale, const std::filesystem::path& file);
// The same, written to an open descriptor (a file created exclusively, never reopened by name).
bool writePng(const DisplayList& list, double scale, int descriptor);

// Appends the outline of `shape` in `rect` to the current path of `cr` (points). Continuous
// corners are curvature-continuous: the curve starts before the radius and eases into the
// straight edge. Radii are clamped to half the shorter side.
void appendShapePath(cairo_t* cr, Rect rect, const ShapeOutline& shape);

// How far from each corner of `rect`, along either edge, the outline of `shape` leaves the
// rectangle: 0 for a rectangle. Beyond it on both axes the outline is the rectangle's own edge.
double cornerReach(Rect rect, const ShapeOutline& shape);

// How many shadow masks were blurred since start. A frame that draws the same shadowed content
// again reuses its mask, so tests and benchmarks can prove the cache works.
std::size_t shadowBlurCount();

}  // namespace ui
