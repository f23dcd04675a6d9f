#pragma once

#include <optional>

#include "ui/layout/element.h"

namespace ui {

// `.fixedSize()`: on the fixed axes the child is asked for its ideal length whatever it is
// offered, so a wrapping text keeps every line (fixed vertically) or its unwrapped lines (fixed
// horizontally). The child may then stand out of the frame its parent meant for it; a stack
// that cannot fit it overflows rather than cutting it.
class FixedSizeElement final : public Element {
 public:
  // `axis` nothing fixes both axes.
  FixedSizeElement(Identity id, EnvironmentPtr environment, std::optional<Axis> axis,
                   ElementPtr child)
      : Element(id, std::move(environment)), axis_(axis) {
    addChild(std::move(child));
  }
  bool isEmpty() const override { return children_.front()->isEmpty(); }

 protected:
  Size measure(Proposal proposal) override {
    return children_.front()->sizeThatFits(childProposal(proposal));
  }
  void placeChildren(const Rect& frame, Proposal proposal) override {
    children_.front()->place(frame.origin, childProposal(proposal));
  }

 private:
  Proposal childProposal(Proposal proposal) const {
    if (axis_ != Axis::vertical) proposal.width.reset();
    if (axis_ != Axis::horizontal) proposal.height.reset();
    return proposal;
  }

  std::optional<Axis> axis_;
};

}  // namespace ui
