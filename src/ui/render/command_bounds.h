#pragma once

#include <optional>
#include <span>

#include "ui/render/display_list.h"

namespace ui {

// The rectangle (points) a drawing command can touch at `scale`, for culling and for sizing
// offscreen groups: a stroke's half line width, a text's overhanging glyphs and a shadow's blur
// and offset included. nullopt for commands that draw nothing themselves (clips, opacity, pops).
std::optional<Rect> inkBounds(const DisplayCommand& command, double scale);

// The union of inkBounds over `commands`, ignoring the clips among them (so it may be larger than
// what is drawn, never smaller); nullopt when nothing in them draws.
std::optional<Rect> inkBounds(std::span<const DisplayCommand> commands, double scale);

// A rectangle that `command` surely paints with full opacity (of an opaque fill, the larger of
// the bands between its rounded corners, across or down); nullopt when there is none.
std::optional<Rect> opaqueInterior(const DisplayCommand& command);

// The overlap of two rectangles; nullopt when they do not overlap.
std::optional<Rect> intersection(const Rect& a, const Rect& b);

// The smallest rectangle holding both.
Rect united(const Rect& a, const Rect& b);

}  // namespace ui
