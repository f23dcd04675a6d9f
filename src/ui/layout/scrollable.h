#pragma once

#include <functional>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/layout/element.h"

namespace ui {

// Where a scroll view's content stands along its `axis`: `offset` within 0...`limit`, shown
// `stretch` further (negative: pulled down/right past the start, positive: past the end), in a
// view `length` points long.
struct ScrollTravel {
  Axis axis = Axis::vertical;
  double offset = 0;
  double stretch = 0;
  double limit = 0;
  double length = 0;
};

// An element whose content moves under a drag or a wheel. Whoever routes input finds these in a
// laid-out tree and asks them, without knowing what kind of element they are; the element keeps
// its offset where it was handed it when it was built, and clamps it at the next layout.
class Scrollable {
 public:
  // Whether a drag by `translation` would move the content.
  virtual bool canScroll(Point translation) const = 0;
  // The change of offset that brings `rect` (window points) fully into view, or as much as fits.
  virtual Point deltaToReveal(const Rect& rect) const = 0;
  // Moves the offset by `delta` (positive: towards the content's end), as a wheel does: the
  // content never goes past its ends, and a stretch is let go at once.
  virtual void scrollBy(Point delta) = 0;
  // Moves the content under a finger by `delta`: as scrollBy() within the content, and past
  // either end stretching with resistance (see scrolling::rubberBand).
  virtual void dragBy(Point delta) = 0;
  // Where the content stands along the axis, as of the last drag, move or layout.
  virtual ScrollTravel travel() const = 0;
  // Puts the content at `offset` along the axis (clamped to the content at the next layout),
  // shown `stretch` past its end: for motion that goes on after the finger lets go.
  virtual void moveTo(double offset, double stretch) = 0;

 protected:
  ~Scrollable() = default;
};

// The innermost scrollable element under `point`, or null.
Element* innermostScrollableAt(Element& root, Point point);
// The scrollable element with this identity, or null.
Element* findScrollable(Element& root, Identity id);
// The scrollable elements whose content holds `target` in the tree, innermost first: the ones
// that can bring it into view. Something drawn over a scroll view (a bar along the window's edge)
// is not in its content however their frames overlap.
std::vector<Element*> scrollablesHolding(Element& root, const Element& target);
// The deepest element under `root` whose frame is `rect` (to half a point), or null: the element
// a node of the laid-out tree was described from.
Element* elementWithFrame(Element& root, const Rect& rect);

}  // namespace ui
