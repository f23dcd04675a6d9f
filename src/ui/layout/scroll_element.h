#pragma once

#include <functional>

#include "ui/layout/element.h"
#include "ui/layout/scrollable.h"

namespace ui {

// Whether a scroll view shows its scroll bars while it scrolls.
enum class ScrollIndicators { visible, hidden };

// A scroll view's offset, kept under the scroll view's identity across rebuilds and handed to its
// element when it is built.
struct ScrollOffset {
  Point value;
};

// The element of ScrollView. Its offset lives in `offset`, which outlives the element: gestures
// move it through scrollBy(), and placement clamps it to the content.
class ScrollElement final : public Element, public Scrollable {
 public:
  ScrollElement(Identity id, EnvironmentPtr environment, ScrollOffset& offset, Axis axis,
                ScrollIndicators indicators, ElementPtr content);

  void paint(Painter& painter) const override;
  void describe(TreeWriter& writer) const override;
  Element* hitTest(Point point) override;
  std::string debugName() const override { return "ScrollView"; }

  Scrollable* scrollable() override { return this; }
  bool canScroll(Point translation) const override;
  Point deltaToReveal(const Rect& rect) const override;
  void scrollBy(Point delta) override;
  Axis axis() const { return axis_; }
  ScrollIndicators indicators() const { return indicators_; }
  Size contentSize() const { return contentSize_; }

  // The innermost scroll view under `point`.
  static ScrollElement* innermostAt(Element& root, Point point);

 protected:
  Size measure(Proposal proposal) override;
  void placeChildren(const Rect& frame, Proposal proposal) override;

 private:
  Proposal contentProposal(Proposal proposal) const;

  ScrollOffset& stored_;
  Axis axis_;
  ScrollIndicators indicators_;
  Size contentSize_;
  Point offset_;
};

}  // namespace ui
