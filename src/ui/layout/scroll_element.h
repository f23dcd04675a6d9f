#pragma once

#include <functional>

#include "ui/layout/element.h"
#include "ui/views/scroll_view.h"

namespace ui {

class Runtime;

// A scroll view's offset, kept by the runtime under the scroll view's identity.
struct ScrollOffset {
  Point value;
};

class ScrollElement final : public Element {
 public:
  ScrollElement(Identity id, EnvironmentPtr environment, Runtime& runtime, Axis axis,
                ScrollIndicators indicators, ElementPtr content);

  void paint(Painter& painter) const override;
  void describe(TreeWriter& writer) const override;
  Element* hitTest(Point point) override;
  std::string debugName() const override { return "ScrollView"; }

  // Whether a drag by `translation` would move the content.
  bool canScroll(Point translation) const;
  // The change of offset that brings `rect` (window points) fully into view, or as much as fits.
  Point deltaToReveal(const Rect& rect) const;
  Axis axis() const { return axis_; }
  ScrollIndicators indicators() const { return indicators_; }
  Size contentSize() const { return contentSize_; }

  // The innermost scroll view under `point`.
  static ScrollElement* innermostAt(Element& root, Point point);
  static ScrollElement* find(Element& root, Identity id);
  static void forEachContaining(Element& root, const Rect& rect,
                                const std::function<void(ScrollElement&)>& visit);

 protected:
  Size measure(Proposal proposal) override;
  void placeChildren(const Rect& frame, Proposal proposal) override;

 private:
  Proposal contentProposal(Proposal proposal) const;

  Runtime& runtime_;
  Axis axis_;
  ScrollIndicators indicators_;
  Size contentSize_;
  Point offset_;
};

}  // namespace ui
