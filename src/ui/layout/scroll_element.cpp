#include "ui/layout/scroll_element.h"

#include <algorithm>

#include "ui/core/scroll_physics.h"
#include "ui/layout/tree_writer.h"
#include "ui/render/painter.h"

namespace ui {

ScrollElement::ScrollElement(Identity id, EnvironmentPtr environment, ScrollOffset& offset,
                             Axis axis, ScrollIndicators indicators, ElementPtr content)
    : Element(id, std::move(environment)), stored_(offset), axis_(axis), indicators_(indicators) {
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
  Point& stored = stored_.value;
  stored = {std::clamp(stored.x, 0.0, maxX), std::clamp(stored.y, 0.0, maxY)};
  offset_ = stored;
  (axis_ == Axis::vertical ? offset_.y : offset_.x) += stored_.stretch;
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
  node.identity = id().value;
  node.privacySensitive = environment().privacySensitive;
  writer.add(std::move(node));
  writer.enter();
  Element::describe(writer);
  writer.leave();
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

void ScrollElement::scrollBy(Point delta) {
  stored_.value = stored_.value + delta;
  stored_.stretch = 0;
}

double ScrollElement::limit() const {
  return axis_ == Axis::vertical ? std::max(0.0, contentSize_.height - frame().height())
                                 : std::max(0.0, contentSize_.width - frame().width());
}

ScrollTravel ScrollElement::travel() const {
  const bool vertical = axis_ == Axis::vertical;
  return {.axis = axis_,
          .offset = vertical ? stored_.value.y : stored_.value.x,
          .stretch = stored_.stretch,
          .limit = limit(),
          .length = vertical ? frame().height() : frame().width()};
}

void ScrollElement::moveTo(double offset, double stretch) {
  (axis_ == Axis::vertical ? stored_.value.y : stored_.value.x) = offset;
  stored_.stretch = stretch;
}

void ScrollElement::dragBy(Point delta) {
  const ScrollTravel now = travel();
  const double along = axis_ == Axis::vertical ? delta.y : delta.x;
  // Work in the finger's own distance past the end (the pull), which the stretch only shows in
  // part: moving back towards the content first undoes the pull, then scrolls.
  double offset = std::clamp(now.offset, 0.0, now.limit);
  double pull = scrolling::rubberBandPull(now.stretch, now.length);
  if (pull != 0) {
    pull += along;
    if (now.stretch < 0 ? pull > 0 : pull < 0) {
      offset += pull;
      pull = 0;
    }
  } else {
    offset += along;
  }
  if (offset < 0) {
    pull += offset;
    offset = 0;
  } else if (offset > now.limit) {
    pull += offset - now.limit;
    offset = now.limit;
  }
  moveTo(offset, scrolling::rubberBand(pull, now.length));
}

ScrollElement* ScrollElement::innermostAt(Element& root, Point point) {
  return dynamic_cast<ScrollElement*>(innermostScrollableAt(root, point));
}

}  // namespace ui
