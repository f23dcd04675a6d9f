#pragma once

#include <optional>
#include <vector>

#include "ui/render/display_list.h"

namespace ui {

// Where, in window points, `now` may draw differently from `before` at `scale`: every pixel
// outside the returned rectangles comes out the same from either list. Empty when the lists draw
// alike; nullopt when the whole window must be drawn again (another size or background, or a
// change inside scaled content, whose ink is not tracked through the scale).
//
// The lists are aligned command by command (equal values in the same order); what has no partner
// is damaged with everything it draws, a push or pop with its whole range, and a command whose
// partner sits in another clip, group or shadow is damaged too. A change inside a shadowed range
// damages the whole shadow, since the blur spreads every pixel of the content.
std::optional<std::vector<Rect>> frameDamage(const DisplayList& before, const DisplayList& now,
                                             double scale);

}  // namespace ui
