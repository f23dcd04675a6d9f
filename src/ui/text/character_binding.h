#pragma once

#include <glib.h>

namespace ui {

// Whether `c` joins or combines with a neighbour in shaping, or whether its grapheme boundary with
// a neighbour can depend on characters further away: marks, format characters (joiners, tags),
// controls (CR LF), regional indicators (flags pair up from the start of their run), conjoining
// Hangul jamo, and the joining scripts written left to right. An emoji modifier binds only to
// what precedes it (`after`: `c` follows the neighbour in question).
bool bindsToNeighbours(gunichar c, bool after);

// Whether `c` belongs to a script whose letters take a different form beside one another
// (Arabic, Syriac, N'Ko, Mongolian, ...). Shaping joins them across a run boundary only through
// the context it is given, and ligatures (lam-alef) not at all.
bool inJoiningScript(gunichar c);

// Whether the grapheme rules put a boundary between `before` and `after` (pango's own rules, so
// cuts there keep the caret stops of the whole text). Meaningful only for pairs whose boundary
// depends on nothing else.
bool graphemeBoundaryBetween(gunichar before, gunichar after);

}  // namespace ui
