#pragma once

#include <functional>

#include "ui/layout/element.h"
#include "ui/layout/scrollable.h"

namespace ui {

// Whether a scroll view shows its scroll bars while it scrolls.
enum class ScrollIndicators { visible, hidden };

// A scroll view's offset, kept under the scroll view's identity across rebuilds and handed to its
// element when it is built.
// `stretch` is how far the content shows past either end along the axis while a finger pulls it
// there or it springs back; layout never clamps it.
struct ScrollOffset {
  Point value;
  double stretch = 0;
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
  void dragBy(Point delta) override;
  ScrollTravel travel() const override;
  void moveTo(double offset, double stretch) override;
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
  double limit() const;

  ScrollOffset& stored_;
  Axis axis_;
  ScrollIndicators indicators_;
  Size contentSize_;
  Point offset_;
};

}  // namespace ui
