// Pointer and key routing: the pointer router decides what a gesture is, and the runtime moves
// what it names (a control, a scroll view, a sheet); wheels, focus and text input.
#include <algorithm>
#include <cmath>

#include "ui/layout/scrollable.h"
#include "ui/layout/text_input_target.h"
#include "ui/runtime/runtime.h"

namespace ui {

Runtime::PointerTime Runtime::pointerTime(PointerTime at) const {
  if (at) return at;
  if (clock_ != nullptr) return clock_->now();
  return std::nullopt;
}

Element* Runtime::findScrollView(Identity id) {
  for (auto layer = layers().rbegin(); layer != layers().rend(); ++layer) {
    if (Element* scroll = findScrollable(*layer->root, id)) return scroll;
  }
  return nullptr;
}

void Runtime::pointerDown(Point point, PointerTime at) {
  update();
  focus_.hideRing();
  Layer* layer = presentations_.topLayer();
  if (layer == nullptr) return;
  PointerRouter::Touch touch{.layer = layer->kind(), .insideLayer = layer->frame.contains(point)};
  if (touch.insideLayer) {
    if (Element* scroll = innermostScrollableAt(*layer->root, point)) {
      touch.scrollView = scroll->id();
    }
    touch.caught = scrolls_.catchAt(*layer->root, point);
    if (!touch.caught) {
      if (Element* hit = layer->root->hitTest(point)) touch.hit = hit->id();
    }
  }
  pointer_.down(point, pointerTime(at), touch);
}

void Runtime::pointerMoved(Point point, PointerTime at) {
  if (!pointer_.isDown()) return;
  const Layer* top = presentations_.topLayer();
  const bool sheetResists =
      top != nullptr && top->sheet() != nullptr && top->sheet()->interactiveDismissDisabled;
  const PointerRouter::Move move = pointer_.move(
      point, pointerTime(at),
      [&](Identity id) -> Scrollable* {
        Element* element = top != nullptr ? findScrollable(*top->root, id) : nullptr;
        return element != nullptr ? element->scrollable() : nullptr;
      },
      sheetResists);
  if (move.mode == PointerMode::scroll) {
    // The drag keeps moving the scroll view it started on, whichever layer it is in now.
    if (Element* scroll = findScrollView(*pointer_.scrollView())) {
      scroll->scrollable()->dragBy(Point{} - move.delta);
    }
    markNeedsLayout();
  } else if (move.mode == PointerMode::sheetDrag) {
    presentations_.dragTopSheet(move.sheetDrag);
    markNeedsLayout();
  }
}

void Runtime::pointerUp(Point point, PointerTime at) {
  if (!pointer_.isDown()) return;
  const PointerTime time = pointerTime(at);
  pointerMoved(point, time);
  const std::optional<PointerRouter::Release> release = pointer_.up(time);
  Layer* layer = presentations_.topLayer();
  if (!release || layer == nullptr) return;

  switch (release->mode) {
    case PointerMode::outside: {
      // A tap on the dimmed area closes what can be closed that way.
      if (layer->frame.contains(point)) return;
      if (layer->kind() == Layer::Kind::share ||
          (layer->sheet() != nullptr && !layer->sheet()->interactiveDismissDisabled)) {
        dismissTopPresentation();
      }
      return;
    }
    case PointerMode::sheetDrag: {
      const std::optional<PresentationStack::ReleasedSheet> sheet =
          presentations_.releaseTopSheet(point.y - release->start.y);
      update();
      if (sheet) presentations_.settleSheet(sheet->key, sheet->releasedTop);
      return;
    }
    case PointerMode::scroll:
      if (Element* scroll = findScrollView(*release->scrollView)) {
        // The content moves the other way from the finger.
        const bool vertical = scroll->scrollable()->travel().axis == Axis::vertical;
        const double speed = vertical ? release->fingerSpeed.y : release->fingerSpeed.x;
        if (scrolls_.release(*scroll, -speed)) markNeedsLayout();
      }
      return;
    case PointerMode::undecided:
      if (release->caught) {
        // Held still and let go: content stopped past an end still springs back.
        if (Element* scroll = findScrollView(*release->caught)) {
          if (scrolls_.release(*scroll, 0)) markNeedsLayout();
        }
        return;
      }
      break;
  }
  if (!release->pressed) {
    // A tap on nothing interactive ends text editing, as tapping away does on a phone.
    focus_.clear();
    return;
  }
  // The tree that took the press is the one to hit-test.
  Element* hit = layer->root->hitTest(point);
  if (!release->taps(hit != nullptr ? std::optional(hit->id()) : std::nullopt)) return;
  if (focus_.focused() && *focus_.focused() != hit->id()) focus_.clear();
  hit->activate(point);
}

void Runtime::pointerCancel() {
  const std::optional<PointerRouter::Release> release = pointer_.up(std::nullopt);
  if (!release) return;
  if (release->mode == PointerMode::sheetDrag) {
    // Let go where the drag started, the sheet stays and springs back from where it was.
    const std::optional<PresentationStack::ReleasedSheet> sheet = presentations_.releaseTopSheet(0);
    update();
    if (sheet) presentations_.settleSheet(sheet->key, sheet->releasedTop);
    return;
  }
  // A list dragged, or caught while it moved, comes to rest: past an end it springs back.
  const std::optional<Identity> list =
      release->mode == PointerMode::scroll ? release->scrollView : release->caught;
  if (!list) return;
  if (Element* scroll = findScrollView(*list)) {
    if (scrolls_.release(*scroll, 0)) markNeedsLayout();
  }
}

void Runtime::scrollWheel(Point point, double dx, double dy) {
  update();
  Layer* layer = presentations_.topLayer();
  Element* scroll = layer != nullptr ? innermostScrollableAt(*layer->root, point) : nullptr;
  if (scroll == nullptr) return;
  // A wheel moves the content directly: whatever it was doing on its own stops.
  scrolls_.stop(scroll->id());
  scroll->scrollable()->scrollBy({dx, dy});
  markNeedsLayout();
}

void Runtime::key(Key key, KeyModifiers modifiers) {
  if (keyMovesFocus(key, modifiers)) return;
  if (!focus_.focused()) return;
  focus_.restartBlink();
  if (auto* target = dynamic_cast<TextInputTarget*>(interactiveElement(*focus_.focused()))) {
    target->key(key, modifiers);
  }
}

void Runtime::textInput(const std::string& text) {
  if (!focus_.focused()) return;
  focus_.restartBlink();
  if (auto* target = dynamic_cast<TextInputTarget*>(interactiveElement(*focus_.focused()))) {
    target->insert(text);
  }
}

void Runtime::textComposition(const std::string& text, int cursor) {
  if (!focus_.focused()) return;
  focus_.restartBlink();
  if (auto* target = dynamic_cast<TextInputTarget*>(interactiveElement(*focus_.focused()))) {
    target->compose(text, cursor);
  }
}

bool Runtime::dismissTopPresentation() {
  update();
  return presentations_.dismissTop();
}

bool Runtime::scrollIntoView(Rect rect) {
  Layer* layer = presentations_.topLayer();
  if (layer == nullptr) return false;
  Element* shown = elementWithFrame(*layer->root, rect);
  return shown != nullptr && reveal(*layer->root, *shown, rect, rect);
}

bool Runtime::reveal(Element& root, const Element& target, Rect rect, Rect margin) {
  // Only the scroll views whose content holds the target in the tree can move it: a bar drawn
  // over a page is not in the page's content, however far that content reaches under it.
  // Innermost first: what an inner scroll moves, the outer one then reveals where it now lies.
  bool changed = false;
  for (Element* element : scrollablesHolding(root, target)) {
    Scrollable& scroll = *element->scrollable();
    // The margin (a focus ring) too, where it fits in the content.
    const Rect content = element->children().front()->frame();
    const bool marginFits =
        margin.minX() >= content.minX() - 0.5 && margin.maxX() <= content.maxX() + 0.5 &&
        margin.minY() >= content.minY() - 0.5 && margin.maxY() <= content.maxY() + 0.5;
    const Point delta = scroll.deltaToReveal(marginFits ? margin : rect);
    if (delta.x == 0 && delta.y == 0) continue;
    scroll.scrollBy(delta);
    rect = rect.offsetBy(-delta.x, -delta.y);
    margin = margin.offsetBy(-delta.x, -delta.y);
    changed = true;
  }
  if (changed) markNeedsLayout();
  return changed;
}

}  // namespace ui
