#pragma once

#include <optional>
#include <string>

#include "ui/render/display_list.h"

namespace ui {

// Every push of a display list is closed by a pop of its own kind, innermost first, and so is
// every range a renderer may treat apart (what lies beneath moving layers, each moving layer). A
// list that breaks this draws with a clip, an opacity or a shadow left on far from the paint()
// that forgot its pop, so debug builds (where NDEBUG is not defined) check every list the runtime
// records; release builds check nothing.
#ifdef NDEBUG
inline constexpr bool checksDisplayLists = false;
#else
inline constexpr bool checksDisplayLists = true;
#endif

// What is wrong with `list`, in words that name the command and the rule, or nothing.
std::optional<std::string> displayListFault(const DisplayList& list);

// Stops the program with displayListFault's message when there is one (debug builds only).
void verifyDisplayList(const DisplayList& list);

}  // namespace ui
