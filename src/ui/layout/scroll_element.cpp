#include "ui/layout/scroll_element.h"

#include <algorithm>

#include "ui/runtime/build_context.h"
#include "ui/render/painter.h"
#include "ui/runtime/runtime.h"
#include "ui/layout/tree_writer.h"

namespace ui {

ScrollElement::ScrollElement(Identity id, EnvironmentPtr environment, Runtime& runtime, Axis axis,
                             ScrollIndicators indicators, ElementPtr content)
    : Element(id, std::move(environment)), runtime_(runtime), axis_(axis), indicators_(indicators) {
  // Touch the stored offset while building, so the runtime keeps it for this identity.
  runtime_.elementState<ScrollOffset>(id);
  addChild(std::move(content));
}

Proposal ScrollElement::contentProposal(Proposal proposal) const {
  return axis_ == Axis::vertical ? Proposal{proposal.width, std::nullopt}
                                 : Proposal{std::nullopt, proposal.height};
}

Size ScrollElement::measure(Proposal proposal) {
  // A scroll view takes all it is offered; asked for its ideal size it is its content's size.
  const Size content = children_.front()->sizeThatFits(contentProposal(proposal));
  return proposal.replacingUnspecified(content);
}

void ScrollElement::placeChildren(const Rect& frame, Proposal proposal) {
  Element& content = *children_.front();
  const Proposal offered = contentProposal(proposal);
  contentSize_ = content.sizeThatFits(offered);
  // Content narrower than the view across the axis is offered the view's width; longer content
  // along the axis scrolls.
  const double maxX =
      axis_ == Axis::horizontal ? std::max(0.0, contentSize_.width - frame.width()) : 0;
  const double maxY =
      axis_ == Axis::vertical ? std::max(0.0, contentSize_.height - frame.height()) : 0;
  Point& stored = runtime_.elementState<ScrollOffset>(id()).value;
  stored = {std::clamp(stored.x, 0.0, maxX), std::clamp(stored.y, 0.0, maxY)};
  offset_ = stored;
  content.place({frame.x() - offset_.x, frame.y() - offset_.y}, offered);
}

void ScrollElement::paint(Painter& painter) const {
  if (!painter.isVisible(frame())) return;
  painter.pushClip(frame());
  children_.front()->paint(painter);
  painter.popClip();
}

void ScrollElement::describe(TreeWriter& writer) const {
  TreeNode node;
  node.kind = "scroll";
  node.frame = frame();
  node.privacySensitive = environment().privacySensitive;
  writer.add(std::move(node));
  Element::describe(writer);
}

Element* ScrollElement::hitTest(Point point) {
  if (!frame().contains(point)) return nullptr;
  return Element::hitTest(point);
}

bool ScrollElement::canScroll(Point translation) const {
  // Dragging content up (negative y) moves the offset forward.
  if (axis_ == Axis::vertical) {
    const double maxY = std::max(0.0, contentSize_.height - frame().height());
    if (std::abs(translation.y) < std::abs(translation.x)) return false;
    return translation.y < 0 ? offset_.y < maxY : offset_.y > 0;
  }
  const double maxX = std::max(0.0, contentSize_.width - frame().width());
  if (std::abs(translation.x) < std::abs(translation.y)) return false;
  return translation.x < 0 ? offset_.x < maxX : offset_.x > 0;
}

Point ScrollElement::deltaToReveal(const Rect& rect) const {
  auto along = [](double lo, double hi, double viewLo, double viewHi) {
    if (lo < viewLo) return lo - viewLo;
    if (hi > viewHi) return std::min(hi - viewHi, lo - viewLo);
    return 0.0;
  };
  if (axis_ == Axis::vertical) {
    return {0, along(rect.minY(), rect.maxY(), frame().minY(), frame().maxY())};
  }
  return {along(rect.minX(), rect.maxX(), frame().minX(), frame().maxX()), 0};
}

namespace {

void collect(Element& element, const std::function<bool(ScrollElement&)>& visit) {
  if (auto* scroll = dynamic_cast<ScrollElement*>(&element)) {
    if (!visit(*scroll)) return;
  }
  for (const ElementPtr& child : element.children()) collect(*child, visit);
}

}  // namespace

ScrollElement* ScrollElement::innermostAt(Element& root, Point point) {
  ScrollElement* found = nullptr;
  collect(root, [&](ScrollElement& scroll) {
    if (!scroll.frame().contains(point)) return false;
    found = &scroll;
    return true;
  });
  return found;
}

ScrollElement* ScrollElement::find(Element& root, Identity id) {
  ScrollElement* found = nullptr;
  collect(root, [&](ScrollElement& scroll) {
    if (scroll.id() == id) found = &scroll;
    return found == nullptr;
  });
  return found;
}

void ScrollElement::forEachContaining(Element& root, const Rect& rect,
                                      const std::function<void(ScrollElement&)>& visit) {
  collect(root, [&](ScrollElement& scroll) {
    // A scroll view contains the rect when the rect lies in its content.
    const Rect content{scroll.children().front()->frame()};
    const bool inside = rect.minX() >= content.minX() - 0.5 &&
                        rect.maxX() <= content.maxX() + 0.5 &&
                        rect.minY() >= content.minY() - 0.5 && rect.maxY() <= content.maxY() + 0.5;
    if (inside) visit(scroll);
    return true;
  });
}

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
    return std::make_unique<ScrollElement>(context.id, context.environment, context.runtime, axis_,
                                           indicators_, content_.build(inner));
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
