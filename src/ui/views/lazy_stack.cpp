#include "ui/views/lazy_stack.h"

#include "ui/layout/lazy_stack_element.h"
#include "ui/layout/scroll_element.h"
#include "ui/view/build_context.h"
#include "ui/views/stacks.h"

namespace ui {
namespace {

class LazyStackNode final : public ViewNode {
 public:
  LazyStackNode(double crossAlignment, double spacing, size_t count,
                std::function<View(size_t)> row)
      : crossAlignment_(crossAlignment), spacing_(spacing), count_(count), row_(std::move(row)) {}

  ElementPtr build(BuildContext& context) const override {
    BuildScope& scope = context.scope;
    LazyStackMemory& memory = scope.elementState<LazyStackMemory>(context.id);
    const std::optional<Identity>& scrollView = context.environment->verticalScrollView;
    const ScrollOffset* offset =
        scrollView ? &scope.elementState<ScrollOffset>(*scrollView) : nullptr;
    const double window = scope.windowSize().height;
    const RowRange range =
        rowsToBuild(memory, count_, spacing_, offset != nullptr ? offset->value.y : 0, window);
    std::vector<ElementPtr> rows;
    rows.reserve(range.last - range.first);
    for (size_t i = range.first; i < range.last; ++i) {
      const View view = row_(i);
      // The row's value must live as long as its elements, like every view of the frame.
      scope.retain(view);
      BuildContext inner = context.withId(context.id.child(static_cast<uint64_t>(i)));
      rows.push_back(view.build(inner));
    }
    return std::make_unique<LazyStackElement>(context.id, context.environment, scope, memory,
                                              offset, window, crossAlignment_, spacing_, count_,
                                              range.first, std::move(rows));
  }

 private:
  double crossAlignment_;
  double spacing_;
  size_t count_;
  std::function<View(size_t)> row_;
};

}  // namespace

View LazyVStack(HorizontalAlignment alignment, std::optional<double> spacing, size_t count,
                std::function<View(size_t)> row) {
  return View(std::make_shared<LazyStackNode>(
      fraction(alignment), spacing.value_or(standardSpacing), count, std::move(row)));
}

}  // namespace ui
