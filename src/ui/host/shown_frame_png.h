#pragma once

#include <cairo.h>

#include <filesystem>

namespace ui {

// Writes the top-left `width` x `height` pixels of `shown`, a frame as the display server reads it
// (ARGB32 in shared memory), as an opaque PNG. False when it could not.
bool writeShownFramePng(cairo_surface_t* shown, int width, int height,
                        const std::filesystem::path& file);

}  // namespace ui
