#pragma once

#include <cstdint>
#include <span>

#include "ui/render/display_list.h"

namespace ui {

// A cheap hash of what `commands` contribute to a shadow's alpha, with every position taken
// relative to `origin`: geometry, shapes, line widths, alphas, texts and icon names, but not the
// colours themselves, which a shadow never shows. Equal drawings at different places hash equal.
std::uint64_t shadowContentHash(std::span<const DisplayCommand> commands, Point origin);

}  // namespace ui
