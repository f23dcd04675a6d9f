// Pointer and key routing: taps, drags of scroll views and sheets, wheels, focus and text input.
#include "ui/runtime/runtime.h"

#include <algorithm>
#include <cmath>

#include "ui/core/system_metrics.h"
#include "ui/layout/scrollable.h"
#include "ui/layout/text_input_target.h"
#include "ui/runtime/pointer_session.h"

namespace ui {

void Runtime::focus(Identity id, KeyboardType keyboard) {
  restartCaretBlink();
  if (focused_ && *focused_ == id) return;
  focused_ = id;
  services_.startTextInput(keyboard);
  // Focus is read as elements paint: the tree stays as it is.
  markNeedsPaint();
}

void Runtime::clearFocus() {
  if (!focused_) return;
  focused_.reset();
  services_.stopTextInput();
  markNeedsPaint();
}

Element* Runtime::scrollViewAt(Point point) {
  Layer* layer = topLayer();
  if (layer == nullptr) return nullptr;
  return innermostScrollableAt(*layer->root, point);
}

Runtime::PointerTime Runtime::pointerTime(PointerTime at) const {
  if (at) return at;
  if (clock_ != nullptr) return clock_->now();
  return std::nullopt;
}

void Runtime::pointerDown(Point point, PointerTime at) {
  update();
  if (focusRingShown_) {
    focusRingShown_ = false;
    markNeedsPaint();
  }
  Layer* layer = topLayer();
  if (layer == nullptr) return;
  pointer_ = std::make_unique<PointerSession>();
  pointer_->start = pointer_->last = point;
  pointer_->layer = layer->kind;
  if (const PointerTime time = pointerTime(at)) pointer_->velocity.add(point, *time);
  if (!layer->frame.contains(point)) {
    pointer_->mode = PointerSession::Mode::outside;
    return;
  }
  if (Element* scroll = scrollViewAt(point)) pointer_->scrollView = scroll->id();
  // A touch that stops a moving list only holds it, as on the phone: what lies under the finger
  // was moving too, so it was not what the person aimed at.
  pointer_->caught = catchScrollMotion(point);
  if (pointer_->caught) return;
  if (Element* hit = layer->root->hitTest(point)) {
    // The highlight is read as the control paints: a press repaints without rebuilding.
    pressed_ = hit->id();
    markNeedsPaint();
  }
}

void Runtime::pointerMoved(Point point, PointerTime at) {
  if (!pointer_) return;
  if (const PointerTime time = pointerTime(at)) pointer_->velocity.add(point, *time);
  const Point delta = point - pointer_->last;
  pointer_->last = point;
  const Point total = point - pointer_->start;
  if (pointer_->mode == PointerSession::Mode::undecided &&
      std::hypot(total.x, total.y) > metrics::dragSlop) {
    // Decide once what this drag moves: a scroll view that can move that way, else the sheet.
    const bool vertical = std::abs(total.y) >= std::abs(total.x);
    Element* element =
        pointer_->scrollView ? findScrollable(*topLayer()->root, *pointer_->scrollView) : nullptr;
    Scrollable* scroll = element != nullptr ? element->scrollable() : nullptr;
    if (scroll != nullptr && scroll->canScroll(total)) {
      pointer_->mode = PointerSession::Mode::scroll;
    } else if (pointer_->layer == Layer::Kind::sheet && vertical) {
      pointer_->mode = PointerSession::Mode::sheetDrag;
      sheetDrag_ = 0;
    } else if (scroll != nullptr) {
      pointer_->mode = PointerSession::Mode::scroll;
    }
    if (pressed_) {
      releasePress();
      markNeedsPaint();
    }
  }
  if (pointer_->mode == PointerSession::Mode::scroll) {
    // The drag keeps moving the scroll view it started on, whichever layer it is in now.
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
      if (Element* scroll = findScrollable(*layer->root, *pointer_->scrollView)) {
        scroll->scrollable()->dragBy(Point{} - delta);
        break;
      }
    }
    markNeedsLayout();
  } else if (pointer_->mode == PointerSession::Mode::sheetDrag) {
    const Layer* layer = topLayer();
    const double dy = point.y - pointer_->start.y;
    // Downward drags follow the finger; a sheet that refuses dismissal only gives a little.
    sheetDrag_ =
        dy < 0
            ? -std::sqrt(-dy)
            : (layer->interactiveDismissDisabled ? std::sqrt(dy) * metrics::resistedDragGain : dy);
    markNeedsLayout();
  }
}

void Runtime::pointerUp(Point point, PointerTime at) {
  if (!pointer_) return;
  const PointerTime time = pointerTime(at);
  pointerMoved(point, time);
  // The finger's speed as it lifted; the content moves the other way.
  const Point fingerSpeed = time ? pointer_->velocity.at(*time) : Point{};
  const std::unique_ptr<PointerSession> session = std::move(pointer_);
  const std::optional<Identity> pressed = pressed_;
  releasePress();
  // The release only repaints; whatever the tap changes marks itself. The tree that took the
  // press is the one to hit-test.
  markNeedsPaint();
  Layer* layer = topLayer();
  if (layer == nullptr) return;

  switch (session->mode) {
    case PointerSession::Mode::outside: {
      // A tap on the dimmed area closes what can be closed that way.
      if (layer->frame.contains(point)) return;
      if (layer->kind == Layer::Kind::share ||
          (layer->kind == Layer::Kind::sheet && !layer->interactiveDismissDisabled)) {
        dismissTopPresentation();
      }
      return;
    }
    case PointerSession::Mode::sheetDrag: {
      const double dy = point.y - session->start.y;
      const double releasedTop = layer->frame.y() + sheetDrag_;
      const Identity sheet = layer->key;
      sheetDrag_ = 0;
      auto& detent = sheetDetents_[layer->presenter];
      const auto has = [&](SheetDetent d) {
        return std::find(layer->detents.begin(), layer->detents.end(), d) != layer->detents.end();
      };
      const double height = layer->frame.height();
      if (dy < -metrics::detentChangeDistance && detent == SheetDetent::medium &&
          has(SheetDetent::large)) {
        detent = SheetDetent::large;
      } else if (dy > metrics::detentChangeDistance && detent == SheetDetent::large &&
                 has(SheetDetent::medium) && dy < height * metrics::detentChangeLimitFraction) {
        detent = SheetDetent::medium;
      } else if (dy >
                 std::min(metrics::sheetDismissDistance, height * metrics::sheetDismissFraction)) {
        dismissTopPresentation();
      }
      invalidate();
      update();
      settleSheet(sheet, releasedTop);
      return;
    }
    case PointerSession::Mode::scroll:
      if (Element* scroll = findScrollView(*session->scrollView)) {
        const bool vertical = scroll->scrollable()->travel().axis == Axis::vertical;
        releaseScrollView(*session->scrollView, -(vertical ? fingerSpeed.y : fingerSpeed.x));
      }
      return;
    case PointerSession::Mode::undecided:
      if (session->caught) {
        // Held still and let go: content stopped past an end still springs back.
        releaseScrollView(*session->caught, 0);
        return;
      }
      break;
  }
  if (!pressed) {
    // A tap on nothing interactive ends text editing, as tapping away does on a phone.
    clearFocus();
    return;
  }
  Element* hit = layer->root->hitTest(point);
  if (hit == nullptr || hit->id() != *pressed) return;
  if (focused_ && *focused_ != hit->id()) clearFocus();
  hit->activate(point);
}

void Runtime::scrollWheel(Point point, double dx, double dy) {
  update();
  Element* scroll = scrollViewAt(point);
  if (scroll == nullptr) return;
  // A wheel moves the content directly: whatever it was doing on its own stops.
  scrolling_.erase(scroll->id());
  scroll->scrollable()->scrollBy({dx, dy});
  markNeedsLayout();
}

void Runtime::key(Key key, KeyModifiers modifiers) {
  if (keyMovesFocus(key, modifiers)) return;
  if (!focused_) return;
  restartCaretBlink();
  if (auto* target = dynamic_cast<TextInputTarget*>(interactiveElement(*focused_))) {
    target->key(key, modifiers);
  }
}

void Runtime::textInput(const std::string& text) {
  if (!focused_) return;
  restartCaretBlink();
  if (auto* target = dynamic_cast<TextInputTarget*>(interactiveElement(*focused_))) {
    target->insert(text);
  }
}

void Runtime::textComposition(const std::string& text, int cursor) {
  if (!focused_) return;
  restartCaretBlink();
  if (auto* target = dynamic_cast<TextInputTarget*>(interactiveElement(*focused_))) {
    target->compose(text, cursor);
  }
}

bool Runtime::scrollIntoView(Rect rect) {
  Layer* layer = topLayer();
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
