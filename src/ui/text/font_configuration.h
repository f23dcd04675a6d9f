#pragma once

#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

namespace ui {

// The toolkit's own fontconfig configuration, so that text measures and draws alike on every
// machine. It holds only the font files below and orders fallback itself; it reads neither the
// system's configuration nor the user's, so fonts installed later, aliases and rendering
// settings of the machine change no size, caret stop or pixel.
//
// The faces, all from Debian packages that scripts/setup installs:
// - Inter, the system face, in its upright weights (fonts-inter);
// - DejaVu Sans, regular and bold, for the symbols and scripts Inter lacks (fonts-dejavu-core);
// - Noto Color Emoji (fonts-noto-color-emoji).
// Fallback runs in that order; emoji ask for Noto Color Emoji first. A character none of them
// has is drawn as pango's box with its code point.
//
// Only the folders of these files are read, through the caches their packages leave (or the
// user's cache, written on first use), and every other face in them is left out.

// The files, as absolute paths, in fallback order.
const std::vector<std::string>& toolkitFontFiles();

// The configuration, built on first use and kept for the life of the process (pango keeps a
// reference in every font map that uses it). Null when the system face's regular weight is not
// at its place: the caller then falls back to the system's configuration.
FcConfig* toolkitFontConfiguration();

// The files of the faces `config` offers, sorted.
std::vector<std::string> fontFilesOf(FcConfig* config);

}  // namespace ui
