#pragma once

#include <vector>

#include "ui/layout/element.h"

namespace ui {

// The controls under `root` that Tab visits (text fields, buttons, links, segments), in reading
// order: rows from top to bottom, each from left to right, where a row is every control whose
// middle lies level with the first one's frame. A scroll view reads as one block at its own place,
// its content in reading order inside it, so the order does not change as it scrolls. Controls
// with no area are left out.
std::vector<Element*> focusOrder(Element& root);

}  // namespace ui
