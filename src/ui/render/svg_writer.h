#pragma once

#include <filesystem>

#include "ui/render/display_list.h"

namespace ui {

// Writes the display list as an SVG document of its size in points, drawn as vectors (paths and
// gradients) wherever cairo can, so it stays sharp at any size. False when writing failed.
bool writeSvg(const DisplayList& list, const std::filesystem::path& file);

}  // namespace ui
