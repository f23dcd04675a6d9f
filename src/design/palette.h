#pragma once

#include "ui/core/color.h"

namespace orvix {

// The nine colours of one appearance. The root view builds the current one from its dark-mode
// switch on every redraw and sets it in the environment, where every view below reads it as `p`:
//
//   const Palette& p = ui::environment<Palette>();
struct Palette {
  ui::Color bg;        // window background behind everything
  ui::Color surface;   // cards and raised panels
  ui::Color badge;     // small filled chips and pills
  ui::Color line;      // borders and separators
  ui::Color text;      // primary text
  ui::Color muted;     // secondary text
  ui::Color accent;    // brand and call-to-action colour
  ui::Color good;      // positive values and success states
  ui::Color goodSoft;  // soft fill behind positive elements

  constexpr bool operator==(const Palette&) const = default;
};

// The dark palette for true, the light one for false. Pure and cheap: built fresh on every call.
Palette palette(bool dark);

}  // namespace orvix
