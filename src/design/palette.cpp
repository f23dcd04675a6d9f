#include "design/palette.h"

namespace orvix {
namespace {

using ui::Color;

constexpr Palette darkPalette{
    .bg = Color::rgb(0.02, 0.05, 0.05),
    .surface = Color::rgb(0.06, 0.10, 0.11),
    .badge = Color::rgb(0.10, 0.15, 0.16),
    .line = Color::rgb(0.17, 0.24, 0.26),
    .text = Color::rgb(0.93, 0.96, 0.95),
    .muted = Color::rgb(0.62, 0.70, 0.67),
    .accent = Color::rgb(0.17, 0.72, 0.44),
    .good = Color::rgb(0.25, 0.83, 0.52),
    .goodSoft = Color::rgb(0.07, 0.25, 0.15),
};

// Here `accent` and `good` are the same green.
constexpr Palette lightPalette{
    .bg = Color::rgb(0.95, 0.98, 0.97),
    .surface = Color::white(),
    .badge = Color::rgb(0.91, 0.95, 0.94),
    .line = Color::rgb(0.78, 0.84, 0.83),
    .text = Color::rgb(0.07, 0.11, 0.10),
    .muted = Color::rgb(0.38, 0.46, 0.43),
    .accent = Color::rgb(0.12, 0.67, 0.40),
    .good = Color::rgb(0.12, 0.67, 0.40),
    .goodSoft = Color::rgb(0.84, 0.95, 0.88),
};

}  // namespace

Palette palette(bool dark) {
  return dark ? darkPalette : lightPalette;
}

}  // namespace orvix
