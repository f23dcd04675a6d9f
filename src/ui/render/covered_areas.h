#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "ui/render/display_list.h"

namespace ui {

// Rectangles (points) that commands [begin, end) of `commands` surely paint over with full
// opacity: the opaque interiors of plain fills, cut to the rectangular clips around them. Whatever
// an earlier command paints there is hidden, so it may leave those pixels out. Fills inside an
// opacity group, a scale or a clip of another shape are passed over, as are ranges in `skipped`
// (drawn some other way). `closers` is matchPushesToPops(commands).
std::vector<Rect> opaquelyCoveredAreas(std::span<const DisplayCommand> commands,
                                       std::span<const std::size_t> closers, std::size_t begin,
                                       std::size_t end, std::span<const MovingLayer> skipped);

}  // namespace ui
