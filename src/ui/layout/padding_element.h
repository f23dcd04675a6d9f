#pragma once

#include "ui/layout/element.h"

namespace ui {

// Shrinks the proposal by the insets and grows the child's answer by them.
class PaddingElement final : public Element {
 public:
  PaddingElement(Identity id, EnvironmentPtr environment, EdgeInsets insets, ElementPtr child)
      : Element(id, std::move(environment)), insets_(insets) {
    addChild(std::move(child));
  }
  bool isEmpty() const override { return children_.front()->isEmpty(); }
  bool keepsChildrenInside() const override {
    return insets_.top >= 0 && insets_.leading >= 0 && insets_.bottom >= 0 && insets_.trailing >= 0;
  }

 protected:
  Size measure(Proposal proposal) override {
    const Size child = children_.front()->sizeThatFits(childProposal(proposal));
    return {child.width + insets_.horizontal(), child.height + insets_.vertical()};
  }
  void placeChildren(const Rect& frame, Proposal proposal) override {
    children_.front()->place({frame.x() + insets_.leading, frame.y() + insets_.top},
                             childProposal(proposal));
  }

 private:
  Proposal childProposal(Proposal proposal) const {
    auto shrink = [](std::optional<double> length, double by) -> std::optional<double> {
      if (!length) return std::nullopt;
      return std::max(0.0, *length - by);
    };
    return {shrink(proposal.width, insets_.horizontal()),
            shrink(proposal.height, insets_.vertical())};
  }

  EdgeInsets insets_;
};

}  // namespace ui
