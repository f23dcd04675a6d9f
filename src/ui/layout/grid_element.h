#pragma once

#include <optional>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/layout/element.h"

namespace ui {

// One column of a LazyVGrid: a flexible width between the limits.
struct GridItem {
  double minimum = 10;
  double maximum = infinity;
};

// A vertical grid of flexible columns: the width left after column spacing is split evenly,
// each column clamped to its limits; rows are as tall as their tallest cell; cells are centred.
class GridElement final : public Element {
 public:
  GridElement(Identity id, EnvironmentPtr environment, std::vector<GridItem> columns,
              double rowSpacing, double columnSpacing, std::vector<ElementPtr> cells);
  std::string debugName() const override { return "LazyVGrid"; }

 protected:
  Size measure(Proposal proposal) override;
  void placeChildren(const Rect& frame, Proposal proposal) override;

 private:
  std::vector<double> columnWidths(std::optional<double> width) const;
  std::vector<double> rowHeights(const std::vector<double>& widths);

  std::vector<GridItem> columns_;
  double rowSpacing_;
  double columnSpacing_;
};

}  // namespace ui
