#include "ui/runtime/focus_order.h"

#include <algorithm>

namespace ui {
namespace {

// A control, or a scroll view's block of controls.
struct Stop {
  Rect frame;
  Element* control = nullptr;
  std::vector<Stop> block;
};

void collect(Element& element, bool isRoot, std::vector<Stop>& out) {
  if (element.interactive()) {
    // Whatever a control holds is its label, never a stop of its own.
    if (element.frame().width() > 0 && element.frame().height() > 0) {
      out.push_back(Stop{element.frame(), &element, {}});
    }
    return;
  }
  if (!isRoot && element.scrollable() != nullptr) {
    Stop block{element.frame(), nullptr, {}};
    for (const ElementPtr& child : element.children()) collect(*child, false, block.block);
    if (!block.block.empty()) out.push_back(std::move(block));
    return;
  }
  for (const ElementPtr& child : element.children()) collect(*child, false, out);
}

void readInOrder(std::vector<Stop>& stops, std::vector<Element*>& order) {
  std::stable_sort(stops.begin(), stops.end(),
                   [](const Stop& a, const Stop& b) { return a.frame.y() < b.frame.y(); });
  for (auto row = stops.begin(); row != stops.end();) {
    const double rowBottom = row->frame.maxY();
    const auto end = std::find_if(row + 1, stops.end(),
                                  [&](const Stop& stop) { return stop.frame.midY() >= rowBottom; });
    std::stable_sort(row, end,
                     [](const Stop& a, const Stop& b) { return a.frame.x() < b.frame.x(); });
    for (auto stop = row; stop != end; ++stop) {
      if (stop->control != nullptr) {
        order.push_back(stop->control);
      } else {
        readInOrder(stop->block, order);
      }
    }
    row = end;
  }
}

}  // namespace

std::vector<Element*> focusOrder(Element& root) {
  std::vector<Stop> stops;
  collect(root, true, stops);
  std::vector<Element*> order;
  readInOrder(stops, order);
  return order;
}

}  // namespace ui
