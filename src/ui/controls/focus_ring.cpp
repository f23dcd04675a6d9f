#include "ui/controls/focus_ring.h"

#include <algorithm>
#include <cmath>

#include "ui/layout/decoration_element.h"
#include "ui/layout/element.h"
#include "ui/layout/shape_element.h"
#include "ui/render/painter.h"

namespace ui {
namespace {

// Space between the control's edge and the ring's line.
constexpr double gap = 2;
// Corners of a control that draws no shape of its own.
constexpr double plainCornerRadius = 8;
// How many wrappers (padding, frames, backgrounds) may lie between a control and its box.
constexpr int maxWrappers = 6;

bool sameFrame(const Rect& a, const Rect& b) {
  constexpr double tolerance = 0.5;
  return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance &&
         std::abs(a.width() - b.width()) <= tolerance &&
         std::abs(a.height() - b.height()) <= tolerance;
}

// The first shape in `element`'s subtree, in drawing order, that fills `frame` exactly.
const ShapeElement* shapeFilling(const Element& element, const Rect& frame) {
  if (const auto* shape = dynamic_cast<const ShapeElement*>(&element)) {
    return sameFrame(shape->frame(), frame) ? shape : nullptr;
  }
  for (const ElementPtr& child : element.children()) {
    if (const ShapeElement* found = shapeFilling(*child, frame)) return found;
  }
  return nullptr;
}

// The shape that draws the box around `control`: climbs through wrappers with one child and
// through backgrounds and overlays of which the control's branch is the primary, stopping at
// anything that holds other content (a stack).
const ShapeElement* enclosingBox(const Element& control) {
  const Element* branch = &control;
  const Element* parent = control.parent();
  for (int level = 0; parent != nullptr && level < maxWrappers; ++level) {
    if (const auto* decoration = dynamic_cast<const DecorationElement*>(parent)) {
      if (&decoration->primary() != branch) return nullptr;
      if (const ShapeElement* shape = shapeFilling(decoration->decoration(), parent->frame())) {
        return shape;
      }
    } else if (parent->children().size() != 1) {
      return nullptr;
    }
    branch = parent;
    parent = parent->parent();
  }
  return nullptr;
}

}  // namespace

FocusRing focusRingFor(const Element& control) {
  const ShapeElement* shape = shapeFilling(control, control.frame());
  if (shape == nullptr) shape = enclosingBox(control);
  const Rect box = shape != nullptr ? shape->frame() : control.frame();
  ShapeOutline outline =
      shape != nullptr
          ? shape->outline()
          : ShapeOutline{.kind = ShapeOutline::Kind::roundedRectangle,
                         .cornerRadius = std::min(plainCornerRadius, box.height() / 2)};
  const double outset = gap + FocusRing::lineWidth / 2;
  if (outline.kind == ShapeOutline::Kind::roundedRectangle) outline.cornerRadius += outset;
  return FocusRing{box.insetBy(-outset, -outset), outline};
}

void paintFocusRing(Painter& painter, const Element& control) {
  const FocusRing ring = focusRingFor(control);
  painter.add(
      StrokeCommand{ring.rect, ring.shape, control.environment().tint(), FocusRing::lineWidth});
}

}  // namespace ui
