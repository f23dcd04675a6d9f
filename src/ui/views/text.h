#pragma once

#include <string>

#include "ui/view/view.h"

namespace ui {

// Text in the environment's font and foreground colour, wrapped to the proposed width, limited
// by the environment's line limit with "…".
View Text(std::string text);

// A system icon by name (e.g. "house.fill"), sized by the environment's font like a symbol glyph
// and tinted with the foreground colour. An unknown name keeps its frame and draws nothing.
View Image(std::string systemName);

// The standard label: icon, then title, on one line.
View Label(std::string title, std::string systemImage);

}  // namespace ui
