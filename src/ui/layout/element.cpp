#include "ui/layout/element.h"

#include "ui/layout/layout_promise.h"
#include "ui/layout/tree_writer.h"
#include "ui/render/painter.h"

namespace ui {

Size Element::sizeThatFits(Proposal proposal) {
  for (std::size_t i = 0; i < measuredFirstCount_; ++i) {
    if (measuredFirst_[i].proposal == proposal) return measuredFirst_[i].size;
  }
  for (const Measured& m : measuredMore_) {
    if (m.proposal == proposal) return m.size;
  }
  if constexpr (checksLayoutPromises) verifyProposal(*this, proposal);
  const Size size = measure(proposal);
  if constexpr (checksLayoutPromises) verifyAnswer(*this, proposal, size);
  if (measuredFirstCount_ < measuredInPlace) {
    measuredFirst_[measuredFirstCount_++] = {proposal, size};
  } else {
    measuredMore_.push_back({proposal, size});
  }
  return size;
}

void Element::place(Point origin, Proposal proposal) {
  frame_ = {origin, sizeThatFits(proposal)};
  if constexpr (checksLayoutPromises) verifyPlacement(*this);
  placeChildren(frame_, proposal);
  if constexpr (checksLayoutPromises) {
    if (keepsChildrenInside()) verifyChildrenInside(*this);
  }
}

void Element::paint(Painter& painter) const {
  for (const ElementPtr& child : children_) child->paint(painter);
}

void Element::describe(TreeWriter& writer) const {
  for (const ElementPtr& child : children_) child->describe(writer);
}

Element* Element::hitTest(Point point) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (Element* hit = (*it)->hitTest(point)) return hit;
  }
  if (interactive() && frame_.contains(point)) return this;
  return nullptr;
}

}  // namespace ui
