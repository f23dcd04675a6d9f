#pragma once

#include <span>

#include "ui/core/geometry.h"
#include "ui/render/display_list.h"

namespace ui {

// Whether `now` draws what `before` drew, moved by `by` (points): the same commands, each placed
// `by` further on, to within a millionth of a point (positions reached through different sums
// differ in their last bits). A bitmap of `before` then serves for `now`.
bool drawsSameMoved(std::span<const DisplayCommand> before, std::span<const DisplayCommand> now,
                    Point by);

}  // namespace ui
