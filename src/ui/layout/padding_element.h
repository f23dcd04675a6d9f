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

 protected:
  Size measure(Proposal proposal) override {
    auto shrink = [](std::optional<double> length, double by) -> std::optional<double> {
      if (!length) return std::nullopt;
      return std::max(0.0, *length - by);
    };
    const Size child =
        children_.front()->sizeThatFits({shrink(proposal.width, insets_.horizontal()),
                                         shrink(proposal.height, insets_.vertical())});
    return {child.width + insets_.horizontal(), child.height + insets_.vertical()};
  }
  void placeChildren(const Rect& frame) override {
    children_.front()->place({{frame.x() + insets_.leading, frame.y() + insets_.top},
                              {std::max(0.0, frame.width() - insets_.horizontal()),
                               std::max(0.0, frame.height() - insets_.vertical())}});
  }

 private:
  EdgeInsets insets_;
};

}  // namespace ui
