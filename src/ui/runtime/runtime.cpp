#include "ui/runtime/runtime.h"

#include <algorithm>
#include <cmath>

#include "ui/core/system_metrics.h"
#include "ui/layout/scrollable.h"
#include "ui/layout/text_input_target.h"
#include "ui/render/painter.h"
#include "ui/runtime/system_chrome.h"
#include "ui/view/build_context.h"

namespace ui {
struct Runtime::PointerSession {
  enum class Mode { undecided, scroll, sheetDrag, outside };
  Point start;
  Point last;
  Mode mode = Mode::undecided;
  std::optional<Identity> scrollView;
  Layer::Kind layer = Layer::Kind::content;
};

Runtime::Runtime(View root, HostServices& services)
    : root_(std::move(root)),
      services_(services),
      invalidator_(std::make_shared<std::function<void()>>([this] { invalidate(); })) {}

Runtime::~Runtime() {
  for (auto& [id, task] : tasks_) task.token.cancel();
}

void Runtime::setWindowSize(Size size) {
  if (size == windowSize_) return;
  windowSize_ = size;
  invalidate();
}

void Runtime::invalidate() {
  if (dirty_) return;
  dirty_ = true;
  if (!building_) services_.requestFrame();
}

Runtime::Scope& Runtime::scope(Identity id) {
  Scope& s = scopes_[id];
  s.visited = true;
  return s;
}

std::any& Runtime::elementSlot(Identity id, std::type_index type) {
  return scope(id).internals[type];
}

void Runtime::enterComposite(Identity id, const void* base, size_t size) {
  compositeStack_.push_back(&scope(id));
  compositeBytes_.emplace_back(base, size);
}

void Runtime::leaveComposite() {
  compositeStack_.pop_back();
  compositeBytes_.pop_back();
}

std::shared_ptr<detail::StateSlotBase> Runtime::stateSlot(
    const void* member, std::type_index type,
    const std::function<std::shared_ptr<detail::StateSlotBase>()>& make) {
  // The member belongs to the innermost composite whose bytes contain it.
  for (size_t i = compositeStack_.size(); i-- > 0;) {
    const auto [base, size] = compositeBytes_[i];
    const auto* address = static_cast<const char*>(member);
    const auto* start = static_cast<const char*>(base);
    if (address < start || address >= start + size) continue;
    const size_t offset = static_cast<size_t>(address - start);
    auto& slot = compositeStack_[i]->slots[{offset, type}];
    if (!slot) {
      slot = make();
      slot->changed = invalidator_;
    }
    return slot;
  }
  return make();
}

void Runtime::registerAppear(Identity id, std::function<void()> action) {
  scope(id);
  appearing_[id] = std::move(action);
}

void Runtime::registerTask(Identity id, const std::string& taskId, TaskWork work) {
  scope(id);
  requestedTasks_[id] = {taskId, std::move(work)};
}

void Runtime::registerSheet(Identity presenter, Binding<bool> isPresented,
                            std::function<View()> content) {
  // Several sheets may hang off one view; tell them apart by their order there.
  const auto same = std::count_if(sheets_.begin(), sheets_.end(), [&](const SheetRecord& sheet) {
    return sheet.declaredBy == presenter;
  });
  sheets_.push_back({presenter.child(static_cast<uint64_t>(same)), std::move(isPresented),
                     std::move(content), presenter});
}

void Runtime::registerAlert(Identity presenter, AlertContent alert,
                            std::function<void()> onDismiss) {
  alert_ = AlertRecord{presenter, std::move(alert), std::move(onDismiss)};
}

void Runtime::registerInteractive(Element* element) {
  interactive_[element->id()] = element;
}

void Runtime::setPreferredColorScheme(ColorScheme scheme) {
  preferredScheme_ = scheme;
}

void Runtime::openShare(std::string url) {
  shareURL_ = std::move(url);
  invalidate();
}

void Runtime::closeShare() {
  shareURL_.reset();
  invalidate();
}

Element* Runtime::interactiveElement(Identity id) const {
  const auto found = interactive_.find(id);
  return found == interactive_.end() ? nullptr : found->second;
}

void Runtime::focus(Identity id, KeyboardType keyboard) {
  if (focused_ && *focused_ == id) return;
  focused_ = id;
  services_.startTextInput(keyboard);
  invalidate();
}

void Runtime::clearFocus() {
  if (!focused_) return;
  focused_.reset();
  services_.stopTextInput();
  invalidate();
}

bool Runtime::update() {
  if (!dirty_) return false;
  // Appear actions and task starts may change state; settle that before drawing, but never loop
  // forever on a view that changes state every time it appears.
  for (int pass = 0; pass < 8 && dirty_; ++pass) {
    dirty_ = false;
    building_ = true;
    std::vector<std::function<void()>> effects;
    {
      const ActiveBuildScope active(*this);
      buildLayers();
      finishVisits(effects);
      layoutLayers();
    }
    building_ = false;
    ++buildCount_;
    for (auto& effect : effects) effect();
  }
  return true;
}

void Runtime::buildLayers() {
  for (auto& [id, s] : scopes_) s.visited = false;
  appearing_.clear();
  requestedTasks_.clear();
  sheets_.clear();
  alert_.reset();
  interactive_.clear();
  preferredScheme_.reset();
  // The previous frame's views stay alive until its elements are gone (end of this function).
  std::vector<View> previousViews = std::move(retained_);
  retained_.clear();
  std::vector<Layer> layers;

  auto base = std::make_shared<Environment>();
  {
    BuildContext context{*this, Identity{}, base, nullptr};
    Layer content;
    content.kind = Layer::Kind::content;
    content.root = root_.build(context);
    layers.push_back(std::move(content));
  }
  colorScheme_ = preferredScheme_.value_or(ColorScheme::light);
  auto chrome = std::make_shared<Environment>();
  chrome->colorScheme = colorScheme_;

  // Sheets, in the order their presenters appear; a sheet's content may present further sheets.
  for (size_t i = 0; i < sheets_.size(); ++i) {
    if (!sheets_[i].isPresented.get()) continue;
    const SheetRecord record = sheets_[i];
    auto environment = std::make_shared<Environment>(*chrome);
    environment->dismiss = [binding = record.isPresented] { binding.set(false); };
    PresentationPreferences preferences;
    BuildContext context{*this, record.presenter.child("sheet"), environment, &preferences};
    Layer sheet;
    sheet.kind = Layer::Kind::sheet;
    View content = record.content();
    retain(content);
    sheet.root = content.build(context);
    sheet.presenter = record.presenter;
    sheet.detents = preferences.detents;
    sheet.interactiveDismissDisabled = preferences.interactiveDismissDisabled;
    auto& detent = sheetDetents_[record.presenter];
    if (std::find(sheet.detents.begin(), sheet.detents.end(), detent) == sheet.detents.end()) {
      detent = sheet.detents.front();
    }
    sheet.detent = detent;
    sheet.dismiss = environment->dismiss;
    layers.push_back(std::move(sheet));
  }
  // Forget detents of sheets that are gone, so the next presentation starts at its first detent.
  std::erase_if(sheetDetents_, [&](const auto& entry) {
    return std::none_of(layers.begin(), layers.end(), [&](const Layer& layer) {
      return layer.kind == Layer::Kind::sheet && layer.presenter == entry.first;
    });
  });

  if (shareURL_) {
    BuildContext context{*this, Identity{}.child("share"), chrome, nullptr};
    Layer share;
    share.kind = Layer::Kind::share;
    share.url = *shareURL_;
    View panel = sharePanel(*shareURL_, colorScheme_, *this);
    retain(panel);
    share.root = panel.build(context);
    layers.push_back(std::move(share));
  }
  if (alert_) {
    BuildContext context{*this, alert_->presenter.child("alert:" + alert_->content.identity),
                         chrome, nullptr};
    Layer alert;
    alert.kind = Layer::Kind::alert;
    alert.alert = alert_->content;
    alert.dismiss = alert_->onDismiss;
    View box = alertBox(alert_->content, colorScheme_, alert_->onDismiss);
    retain(box);
    alert.root = box.build(context);
    layers.push_back(std::move(alert));
  }
  layers_ = std::move(layers);
}

void Runtime::finishVisits(std::vector<std::function<void()>>& effects) {
  std::erase_if(scopes_, [](const auto& entry) { return !entry.second.visited; });

  // Appear: identities seen now that were not seen last frame.
  std::unordered_set<Identity, IdentityHash> present;
  for (auto& [id, action] : appearing_) {
    present.insert(id);
    if (!appeared_.contains(id)) effects.push_back(std::move(action));
  }
  appeared_ = std::move(present);

  // Tasks: cancel those whose view left or whose id changed, then start the new ones.
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    const auto requested = requestedTasks_.find(it->first);
    if (requested == requestedTasks_.end() || requested->second.first != it->second.taskId) {
      it->second.token.cancel();
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [id, request] : requestedTasks_) {
    if (tasks_.contains(id)) continue;
    TaskRecord record{request.first, platform::CancellationToken{}};
    tasks_.emplace(id, record);
    effects.push_back([work = std::move(request.second), token = record.token] {
      if (!token.isCancelled()) work(token);
    });
  }

  if (focused_ && !interactive_.contains(*focused_)) {
    focused_.reset();
    services_.stopTextInput();
  }
}

void Runtime::layoutLayers() {
  const Size window = windowSize_;
  for (Layer& layer : layers_) {
    switch (layer.kind) {
      case Layer::Kind::content:
        layer.frame = {{0, 0}, window};
        break;
      case Layer::Kind::sheet: {
        const double height = layer.detent == SheetDetent::medium
                                  ? std::round(window.height * metrics::mediumSheetFraction)
                                  : window.height - metrics::largeSheetTopGap;
        const double drag = (pointer_ && pointer_->mode == PointerSession::Mode::sheetDrag &&
                             &layer == &layers_.back())
                                ? sheetDrag_
                                : 0;
        layer.frame = {{0, window.height - height + drag}, {window.width, height}};
        break;
      }
      case Layer::Kind::share: {
        const double width =
            std::min(window.width - 2 * metrics::sharePanelMargin, metrics::sharePanelMaxWidth);
        const Size size = layer.root->sizeThatFits({width, std::nullopt});
        layer.frame = {
            {(window.width - width) / 2, window.height - size.height - metrics::sharePanelMargin},
            {width, size.height}};
        break;
      }
      case Layer::Kind::alert: {
        const Size size = layer.root->sizeThatFits({metrics::alertWidth, std::nullopt});
        layer.frame = {{(window.width - size.width) / 2, (window.height - size.height) / 2}, size};
        break;
      }
    }
    // The root of a layer chooses its size within the layer and is centred in it, as a
    // window's root view is.
    const Proposal proposal = Proposal::exact(layer.frame.size);
    const Point at =
        aligned(Alignment::center(), layer.frame.size, layer.root->sizeThatFits(proposal));
    layer.root->place({layer.frame.x() + at.x, layer.frame.y() + at.y}, proposal);
  }
}

DisplayList Runtime::displayList() const {
  DisplayList list;
  list.size = windowSize_;
  list.background = metrics::systemBackground(colorScheme_);
  Painter painter(list);
  for (size_t i = 0; i < layers_.size(); ++i) {
    const Layer& layer = layers_[i];
    // A sheet is opaque from below its rounded corners down: what lies under it need not be
    // drawn there.
    double coveredFrom = windowSize_.height;
    for (size_t j = i + 1; j < layers_.size(); ++j) {
      if (layers_[j].kind == Layer::Kind::sheet) {
        coveredFrom = std::min(coveredFrom, layers_[j].frame.y() + sheetCornerReach());
      }
    }
    painter.pushClip({{0, 0}, {windowSize_.width, std::max(0.0, coveredFrom)}});
    const LayerChrome chrome = layerChrome(layer, windowSize_, colorScheme_);
    if (chrome.dimming) painter.add(*chrome.dimming);
    if (chrome.sheet) {
      painter.add(*chrome.sheet);
      // The painter's clip keeps its culling to the sheet's frame; inside it, the sheet's outline
      // cuts the content's top corners round.
      painter.pushClip(layer.frame);
      painter.add(PushClipCommand{chrome.sheet->rect, chrome.sheet->shape});
      layer.root->paint(painter);
      painter.add(PopClipCommand{});
      painter.popClip();
    } else {
      layer.root->paint(painter);
    }
    if (chrome.grabber) painter.add(*chrome.grabber);
    painter.popClip();
  }
  return list;
}

std::vector<TreeLayer> Runtime::tree() const {
  std::vector<TreeLayer> result;
  for (const Layer& layer : layers_) {
    const LayerChrome chrome = layerChrome(layer, windowSize_, colorScheme_);
    TreeWriter writer;
    describeChromeBelow(chrome, writer);
    layer.root->describe(writer);
    describeChromeAbove(chrome, writer);
    TreeLayer tree{layer.kind,    layer.frame,  writer.take(),
                   layer.detents, layer.detent, layer.interactiveDismissDisabled,
                   layer.alert,   layer.url};
    result.push_back(std::move(tree));
  }
  return result;
}

Layer* Runtime::topLayer() {
  return layers_.empty() ? nullptr : &layers_.back();
}

Element* Runtime::scrollViewAt(Point point) {
  Layer* layer = topLayer();
  if (layer == nullptr) return nullptr;
  return innermostScrollableAt(*layer->root, point);
}

void Runtime::pointerDown(Point point) {
  update();
  Layer* layer = topLayer();
  if (layer == nullptr) return;
  pointer_ = std::make_unique<PointerSession>();
  pointer_->start = pointer_->last = point;
  pointer_->layer = layer->kind;
  if (!layer->frame.contains(point)) {
    pointer_->mode = PointerSession::Mode::outside;
    return;
  }
  if (Element* scroll = scrollViewAt(point)) pointer_->scrollView = scroll->id();
  if (Element* hit = layer->root->hitTest(point)) {
    pressed_ = hit->id();
    invalidate();
  }
}

void Runtime::pointerMoved(Point point) {
  if (!pointer_) return;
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
      pressed_.reset();
      invalidate();
    }
  }
  if (pointer_->mode == PointerSession::Mode::scroll) {
    // The drag keeps moving the scroll view it started on, whichever layer it is in now.
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
      if (Element* scroll = findScrollable(*layer->root, *pointer_->scrollView)) {
        scroll->scrollable()->scrollBy(Point{} - delta);
        break;
      }
    }
    invalidate();
  } else if (pointer_->mode == PointerSession::Mode::sheetDrag) {
    const Layer* layer = topLayer();
    const double dy = point.y - pointer_->start.y;
    // Downward drags follow the finger; a sheet that refuses dismissal only gives a little.
    sheetDrag_ =
        dy < 0
            ? -std::sqrt(-dy)
            : (layer->interactiveDismissDisabled ? std::sqrt(dy) * metrics::resistedDragGain : dy);
    invalidate();
  }
}

void Runtime::pointerUp(Point point) {
  if (!pointer_) return;
  pointerMoved(point);
  const std::unique_ptr<PointerSession> session = std::move(pointer_);
  const std::optional<Identity> pressed = pressed_;
  pressed_.reset();
  invalidate();
  update();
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
      return;
    }
    case PointerSession::Mode::scroll:
      return;
    case PointerSession::Mode::undecided:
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
  scroll->scrollable()->scrollBy({dx, dy});
  invalidate();
}

void Runtime::key(Key key, KeyModifiers modifiers) {
  if (!focused_) return;
  if (auto* target = dynamic_cast<TextInputTarget*>(interactiveElement(*focused_))) {
    target->key(key, modifiers);
  }
}

void Runtime::textInput(const std::string& text) {
  if (!focused_) return;
  if (auto* target = dynamic_cast<TextInputTarget*>(interactiveElement(*focused_))) {
    target->insert(text);
  }
}

void Runtime::textComposition(const std::string& text, int cursor) {
  if (!focused_) return;
  if (auto* target = dynamic_cast<TextInputTarget*>(interactiveElement(*focused_))) {
    target->compose(text, cursor);
  }
}

bool Runtime::dismissTopPresentation() {
  update();
  Layer* layer = topLayer();
  if (layer == nullptr) return false;
  switch (layer->kind) {
    case Layer::Kind::content:
      return false;
    case Layer::Kind::alert:
      if (layer->dismiss) layer->dismiss();
      break;
    case Layer::Kind::share:
      closeShare();
      break;
    case Layer::Kind::sheet:
      if (layer->interactiveDismissDisabled) return false;
      layer->dismiss();
      break;
  }
  invalidate();
  update();
  return true;
}

bool Runtime::scrollIntoView(Rect rect) {
  Layer* layer = topLayer();
  if (layer == nullptr) return false;
  bool changed = false;
  forEachScrollableContaining(*layer->root, rect, [&](Element&, Scrollable& scroll) {
    const Point delta = scroll.deltaToReveal(rect);
    if (delta.x == 0 && delta.y == 0) return;
    scroll.scrollBy(delta);
    changed = true;
  });
  if (changed) {
    invalidate();
    update();
  }
  return changed;
}

}  // namespace ui
