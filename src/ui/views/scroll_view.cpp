#include "ui/views/scroll_view.h"

#include "ui/layout/scroll_element.h"
#include "ui/view/build_context.h"

namespace ui {
namespace {

class ScrollNode final : public ViewNode {
 public:
  ScrollNode(View content, Axis axis, ScrollIndicators indicators)
      : content_(std::move(content)), axis_(axis), indicators_(indicators) {}
  ElementPtr build(BuildContext& context) const override {
    BuildContext inner = context.withId(context.id.child("content"));
    if (axis_ == Axis::vertical) {
      auto environment = std::make_shared<Environment>(*context.environment);
      environment->verticalScrollView = context.id;
      inner.environment = std::move(environment);
    }
    ElementPtr content = content_.build(inner);
    ScrollOffset& offset = context.scope.elementState<ScrollOffset>(context.id);
    return std::make_unique<ScrollElement>(context.id, context.environment, offset, axis_,
                                           indicators_, std::move(content));
  }

 private:
  View content_;
  Axis axis_;
  ScrollIndicators indicators_;
};

}  // namespace

View ScrollView(View content, Axis axis, ScrollIndicators indicators) {
  return View(std::make_shared<ScrollNode>(std::move(content), axis, indicators));
}

}  // namespace ui
