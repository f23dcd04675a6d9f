#pragma once

#include <vector>

#include "ui/ui.h"

namespace orvix {

// The card every screen groups its content in: the content in a leading-aligned column with 12
// points around it, stretched to the full width offered (content flush left), on a `surface`
// rounded rectangle (radius 20) outlined in `line`.
struct AppCard {
  ui::View content;

  // A card of several elements, top to bottom, 12 points apart.
  static AppCard holding(std::vector<ui::View> elements);

  ui::View body() const;
};

}  // namespace orvix
