#include "ui/layout/scrollable.h"

#include <algorithm>
#include <cmath>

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

namespace {

// Finds `target` below `element`, collecting the scrollable elements on the way down.
bool pathTo(Element& element, const Element& target, std::vector<Element*>& scrollables) {
  if (&element == &target) return true;
  const bool scrolls = element.scrollable() != nullptr;
  if (scrolls) scrollables.push_back(&element);
  for (const ElementPtr& child : element.children()) {
    if (pathTo(*child, target, scrollables)) return true;
  }
  if (scrolls) scrollables.pop_back();
  return false;
}

bool sameFrame(const Rect& a, const Rect& b) {
  return std::abs(a.minX() - b.minX()) <= 0.5 && std::abs(a.minY() - b.minY()) <= 0.5 &&
         std::abs(a.maxX() - b.maxX()) <= 0.5 && std::abs(a.maxY() - b.maxY()) <= 0.5;
}

}  // namespace

std::vector<Element*> scrollablesHolding(Element& root, const Element& target) {
  std::vector<Element*> scrollables;
  if (!pathTo(root, target, scrollables)) return {};
  std::reverse(scrollables.begin(), scrollables.end());
  return scrollables;
}

Element* elementWithFrame(Element& root, const Rect& rect) {
  for (const ElementPtr& child : root.children()) {
    if (Element* found = elementWithFrame(*child, rect)) return found;
  }
  return sameFrame(root.frame(), rect) ? &root : nullptr;
}

}  // namespace ui
