#pragma once

#include <vector>

#include "ui/layout/grid_element.h"
#include "ui/layout/scroll_element.h"
#include "ui/view/view.h"

namespace ui {

// Scrolls `content` along `axis`. The content is offered the scroll view's width (vertical) or
// height (horizontal) and its ideal length along the axis, and starts at the top/leading edge
// with no inset. Scrolls by wheel and by drag.
View ScrollView(View content, Axis axis = Axis::vertical,
                ScrollIndicators indicators = ScrollIndicators::visible);

// A vertical grid of flexible columns, filled row by row.
View LazyVGrid(std::vector<GridItem> columns, std::optional<double> rowSpacing,
               std::vector<View> children, std::optional<double> columnSpacing = std::nullopt);

}  // namespace ui
