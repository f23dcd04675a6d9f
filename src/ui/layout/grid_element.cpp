#include "ui/layout/grid_element.h"

#include <algorithm>
#include <numeric>

namespace ui {

GridElement::GridElement(Identity id, EnvironmentPtr environment, std::vector<GridItem> columns,
                         double rowSpacing, double columnSpacing, std::vector<ElementPtr> cells)
    : Element(id, std::move(environment)),
      columns_(std::move(columns)),
      rowSpacing_(rowSpacing),
      columnSpacing_(columnSpacing) {
  for (auto& cell : cells) addChild(std::move(cell));
}

Size GridElement::measure(Proposal proposal) {
  const std::vector<double> widths = columnWidths(proposal.width);
  const std::vector<double> heights = rowHeights(widths);
  double height = std::accumulate(heights.begin(), heights.end(), 0.0);
  if (!heights.empty()) height += rowSpacing_ * static_cast<double>(heights.size() - 1);
  double width = std::accumulate(widths.begin(), widths.end(), 0.0);
  width += columnSpacing_ * static_cast<double>(widths.size() - 1);
  return {width, height};
}

void GridElement::placeChildren(const Rect& frame, Proposal proposal) {
  const std::vector<double> widths = columnWidths(proposal.width);
  const std::vector<double> heights = rowHeights(widths);
  double y = frame.y();
  for (size_t row = 0; row < heights.size(); ++row) {
    double x = frame.x();
    for (size_t column = 0; column < widths.size(); ++column) {
      const size_t index = row * widths.size() + column;
      if (index >= children_.size()) break;
      Element& cell = *children_[index];
      const Proposal offered{widths[column], std::nullopt};
      const Point at =
          aligned(Alignment::center(), {widths[column], heights[row]}, cell.sizeThatFits(offered));
      cell.place({x + at.x, y + at.y}, offered);
      x += widths[column] + columnSpacing_;
    }
    y += heights[row] + rowSpacing_;
  }
}

std::vector<double> GridElement::columnWidths(std::optional<double> width) const {
  const double count = static_cast<double>(columns_.size());
  const double available = width ? std::max(0.0, *width - columnSpacing_ * (count - 1)) : 0.0;
  std::vector<double> widths;
  for (const GridItem& column : columns_) {
    const double share = width ? available / count : column.minimum;
    widths.push_back(std::clamp(share, column.minimum, std::max(column.minimum, column.maximum)));
  }
  return widths;
}

std::vector<double> GridElement::rowHeights(const std::vector<double>& widths) {
  std::vector<double> heights;
  for (size_t index = 0; index < children_.size(); ++index) {
    const size_t column = index % widths.size();
    if (column == 0) heights.push_back(0);
    const Size size = children_[index]->sizeThatFits({widths[column], std::nullopt});
    heights.back() = std::max(heights.back(), size.height);
  }
  return heights;
}

}  // namespace ui
