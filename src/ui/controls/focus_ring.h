#pragma once

#include "ui/core/geometry.h"
#include "ui/render/paint.h"

namespace ui {

class Element;
class Painter;

// The ring drawn around the control that has keyboard focus, when focus got there by keyboard:
// a 2-point line in the system tint, a little outside the control's own shape.
struct FocusRing {
  Rect rect;  // the line's centre
  ShapeOutline shape;
  static constexpr double lineWidth = 2;
  // Everything the ring covers, for scrolling it into view.
  Rect bounds() const { return rect.insetBy(-lineWidth / 2, -lineWidth / 2); }
};

// Where the ring of `control` goes. It follows the shape that draws the control's box: a shape
// filling the control (a filled button), else one that backs or outlines the box the control sits
// in (a field inside its rounded frame). Without either it is the control's frame, rounded.
FocusRing focusRingFor(const Element& control);

void paintFocusRing(Painter& painter, const Element& control);

}  // namespace ui
