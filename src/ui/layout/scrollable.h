#pragma once

#include <functional>

#include "ui/core/geometry.h"
#include "ui/layout/element.h"

namespace ui {

// An element whose content moves under a drag or a wheel. Whoever routes input finds these in a
// laid-out tree and asks them, without knowing what kind of element they are; the element keeps
// its offset where it was handed it when it was built, and clamps it at the next layout.
class Scrollable {
 public:
  // Whether a drag by `translation` would move the content.
  virtual bool canScroll(Point translation) const = 0;
  // The change of offset that brings `rect` (window points) fully into view, or as much as fits.
  virtual Point deltaToReveal(const Rect& rect) const = 0;
  // Moves the offset by `delta` (positive: towards the content's end).
  virtual void scrollBy(Point delta) = 0;

 protected:
  ~Scrollable() = default;
};

// The innermost scrollable element under `point`, or null.
Element* innermostScrollableAt(Element& root, Point point);
// The scrollable element with this identity, or null.
Element* findScrollable(Element& root, Identity id);
// Visits, outermost first, every scrollable element whose content holds `rect`.
void forEachScrollableContaining(Element& root, const Rect& rect,
                                 const std::function<void(Element&, Scrollable&)>& visit);

}  // namespace ui
