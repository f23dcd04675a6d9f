#include "ui/layout/scrollable.h"

namespace ui {
namespace {

// Visits scrollable elements depth first; `visit` returns whether to look inside one.
void collect(Element& element, const std::function<bool(Element&, Scrollable&)>& visit) {
  if (Scrollable* scrollable = element.scrollable()) {
    if (!visit(element, *scrollable)) return;
  }
  for (const ElementPtr& child : element.children()) collect(*child, visit);
}

}  // namespace

Element* innermostScrollableAt(Element& root, Point point) {
  Element* found = nullptr;
  collect(root, [&](Element& element, Scrollable&) {
    if (!element.frame().contains(point)) return false;
    found = &element;
    return true;
  });
  return found;
}

Element* findScrollable(Element& root, Identity id) {
  Element* found = nullptr;
  collect(root, [&](Element& element, Scrollable&) {
    if (element.id() == id) found = &element;
    return found == nullptr;
  });
  return found;
}

void forEachScrollableContaining(Element& root, const Rect& rect,
                                 const std::function<void(Element&, Scrollable&)>& visit) {
  collect(root, [&](Element& element, Scrollable& scrollable) {
    // A scroll view contains the rect when the rect lies in its content.
    const Rect content{element.children().front()->frame()};
    const bool inside = rect.minX() >= content.minX() - 0.5 &&
                        rect.maxX() <= content.maxX() + 0.5 &&
                        rect.minY() >= content.minY() - 0.5 && rect.maxY() <= content.maxY() + 0.5;
    if (inside) visit(element, scrollable);
    return true;
  });
}

}  // namespace ui
