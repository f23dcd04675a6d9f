#include "ui/layout/grid_element.h"
#include "ui/view/build_context.h"
#include "ui/views/scroll_view.h"
#include "ui/views/stacks.h"

namespace ui {
namespace {

class GridNode final : public ViewNode {
 public:
  GridNode(std::vector<GridItem> columns, double rowSpacing, double columnSpacing,
           std::vector<View> children)
      : columns_(std::move(columns)),
        rowSpacing_(rowSpacing),
        columnSpacing_(columnSpacing),
        children_(std::move(children)) {}

  ElementPtr build(BuildContext& context) const override {
    std::vector<ElementPtr> cells;
    for (size_t i = 0; i < children_.size(); ++i) {
      BuildContext inner = context.withId(context.id.child(static_cast<uint64_t>(i)));
      ElementPtr cell = children_[i].build(inner);
      if (!cell->isEmpty()) cells.push_back(std::move(cell));
    }
    return std::make_unique<GridElement>(context.id, context.environment, columns_, rowSpacing_,
                                         columnSpacing_, std::move(cells));
  }

 private:
  std::vector<GridItem> columns_;
  double rowSpacing_;
  double columnSpacing_;
  std::vector<View> children_;
};

}  // namespace

View LazyVGrid(std::vector<GridItem> columns, std::optional<double> rowSpacing,
               std::vector<View> children, std::optional<double> columnSpacing) {
  if (columns.empty()) columns.push_back({});
  return View(std::make_shared<GridNode>(std::move(columns), rowSpacing.value_or(standardSpacing),
                                         columnSpacing.value_or(standardSpacing),
                                         std::move(children)));
}

}  // namespace ui
