#pragma once

#include "ui/layout/element.h"

namespace ui {

// `.background(...)` and `.overlay(...)`: the primary child sizes the pair; the decoration is
// offered exactly that size and aligned over it, drawn behind or above.
class DecorationElement final : public Element {
 public:
  enum class Placement { behind, above };

  DecorationElement(Identity id, EnvironmentPtr environment, ElementPtr primary,
                    ElementPtr decoration, Alignment alignment, Placement placement)
      : Element(id, std::move(environment)), alignment_(alignment), placement_(placement) {
    // Children are kept in drawing order.
    if (placement == Placement::behind) {
      addChild(std::move(decoration));
      addChild(std::move(primary));
    } else {
      addChild(std::move(primary));
      addChild(std::move(decoration));
    }
  }
  bool isEmpty() const override { return primary().isEmpty(); }
  // The child that sizes the pair, and the one drawn behind or above it.
  Element& primary() const { return *children_[placement_ == Placement::behind ? 1 : 0]; }
  Element& decoration() const { return *children_[placement_ == Placement::behind ? 0 : 1]; }
  std::string debugName() const override {
    return placement_ == Placement::behind ? "Background" : "Overlay";
  }

 protected:
  Size measure(Proposal proposal) override { return primary().sizeThatFits(proposal); }
  void placeChildren(const Rect& frame, Proposal proposal) override {
    primary().place(frame.origin, proposal);
    Element& d = decoration();
    const Proposal offered = Proposal::exact(frame.size);
    const Point at = aligned(alignment_, frame.size, d.sizeThatFits(offered));
    d.place({frame.x() + at.x, frame.y() + at.y}, offered);
  }

 private:
  Alignment alignment_;
  Placement placement_;
};

}  // namespace ui
