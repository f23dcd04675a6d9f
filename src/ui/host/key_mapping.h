#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/layout/input.h"

namespace ui {

struct KeyPress {
  Key key;
  KeyModifiers modifiers;
};

// The toolkit key for an SDL key press (`keycode` an SDL_Keycode, `modifiers` SDL's KMOD_* bits),
// or nothing for keys a text field does not handle (printable text arrives as text input).
//
// Shortcuts take Ctrl or the command key alike, so a keyboard laid out for either works, and
// need no Alt (AltGr combinations type characters on many layouts). A single-line field has no
// lines to move between, so Up and Down go to the start and the end, as phone fields do.
std::optional<KeyPress> keyPressFromSDL(std::int32_t keycode, std::uint16_t modifiers);

// The toolkit key for a key written as SDL names it ("Tab", "Return", "Space", "Escape", "Left"),
// optionally after "Shift+" or "Ctrl+" ("Shift+Tab", "Ctrl+A"); nothing for a name SDL does not
// know or a key the toolkit does not handle. Needs no initialised SDL.
std::optional<KeyPress> keyPressNamed(std::string_view name);

}  // namespace ui
