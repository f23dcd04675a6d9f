// The window's presentation layers (content, sheets, share panel, alert): building, placing,
// drawing and describing them, and closing the topmost.
#include "ui/runtime/runtime.h"

#include <algorithm>
#include <cmath>

#include "ui/core/system_metrics.h"
#include "ui/render/display_list_check.h"
#include "ui/render/painter.h"
#include "ui/runtime/pointer_session.h"
#include "ui/runtime/system_chrome.h"
#include "ui/view/build_context.h"

namespace ui {
namespace {

Point centre(const Rect& rect) {
  return {rect.x() + rect.width() / 2, rect.y() + rect.height() / 2};
}

}  // namespace

void Runtime::openShare(std::string url) {
  shareURL_ = std::move(url);
  invalidate();
}

void Runtime::closeShare() {
  shareURL_.reset();
  invalidate();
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
    content.key = Identity{};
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
    sheet.key = context.id;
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
    share.key = context.id;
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
    alert.key = context.id;
    alert.alert = alert_->content;
    alert.dismiss = alert_->onDismiss;
    View box = alertBox(alert_->content, colorScheme_, alert_->onDismiss);
    retain(box);
    alert.root = box.build(context);
    layers.push_back(std::move(alert));
  }
  carryMotion(layers, previousViews);
  layers_ = std::move(layers);
}

void Runtime::layoutLayers() {
  for (Layer& layer : layers_) placeLayer(layer);
}

void Runtime::placeLayer(Layer& layer) {
  const Size window = windowSize_;
  const double hidden = presentationHidden(layer);
  switch (layer.kind) {
    case Layer::Kind::content:
      layer.frame = {{0, 0}, window};
      break;
    case Layer::Kind::sheet: {
      const double height = layer.detent == SheetDetent::medium
                                ? std::round(window.height * metrics::mediumSheetFraction)
                                : window.height - metrics::largeSheetTopGap;
      const double drag =
          (pointer_ && pointer_->mode == PointerSession::Mode::sheetDrag && &layer == topLayer())
              ? sheetDrag_
              : 0;
      // Presenting slides the sheet up from just below the window's bottom edge.
      layer.frame = {{0, window.height - height + drag + hidden * height + settleOffset(layer)},
                     {window.width, height}};
      break;
    }
    case Layer::Kind::share: {
      const double width =
          std::min(window.width - 2 * metrics::sharePanelMargin, metrics::sharePanelMaxWidth);
      const Size size = layer.root->sizeThatFits({width, std::nullopt});
      const double below = hidden * (size.height + metrics::sharePanelMargin);
      layer.frame = {{(window.width - width) / 2,
                      window.height - size.height - metrics::sharePanelMargin + below},
                     {width, size.height}};
      break;
    }
    case Layer::Kind::alert: {
      // An alert does not move: it fades and scales about its centre as it is drawn.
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

bool Runtime::isMoving(const Layer& layer) const {
  if (layer.kind == Layer::Kind::content) return false;
  if (layer.presented < 1 || layer.leaving || settling_.contains(layer.key)) return true;
  if (!pointer_ || pointer_->mode != PointerSession::Mode::sheetDrag) return false;
  // The dragged sheet is the topmost layer that takes input.
  for (auto above = layers_.rbegin(); above != layers_.rend(); ++above) {
    if (!above->leaving) return &*above == &layer;
  }
  return false;
}

DisplayList Runtime::displayList() const {
  DisplayList list;
  list.size = windowSize_;
  list.background = metrics::systemBackground(colorScheme_);
  Painter painter(list);
  const auto firstMoving = std::find_if(layers_.begin(), layers_.end(),
                                        [&](const Layer& layer) { return isMoving(layer); });
  for (size_t i = 0; i < layers_.size(); ++i) {
    const Layer& layer = layers_[i];
    const bool moving = isMoving(layer);
    if (layers_.begin() + static_cast<std::ptrdiff_t>(i) == firstMoving) {
      list.motionStart = painter.commandCount();
    }
    // A sheet is opaque from below its rounded corners down: what lies under it need not be
    // drawn there, unless it is fading. A moving sheet does not count either, so that what lies
    // under it records the same commands in every frame of the motion.
    double coveredFrom = windowSize_.height;
    for (size_t j = i + 1; j < layers_.size(); ++j) {
      if (layers_[j].kind == Layer::Kind::sheet && !isMoving(layers_[j]) &&
          presentationOpacity(layers_[j]) >= 1) {
        coveredFrom = std::min(coveredFrom, layers_[j].frame.y() + sheetCornerReach());
      }
    }
    painter.pushClip({{0, 0}, {windowSize_.width, std::max(0.0, coveredFrom)}});
    const LayerChrome chrome = layerChrome(layer, windowSize_, colorScheme_);
    // The dimming fades in and out with the presentation it lies under.
    const bool fading = layer.presented < 1;
    if (chrome.dimming) {
      if (fading) painter.add(PushOpacityCommand{layer.presented});
      painter.add(*chrome.dimming);
      if (fading) painter.add(PopOpacityCommand{});
    }
    // An alert (or, with reduced motion, any presentation) fades, and an alert scales about its
    // centre, as it comes and goes.
    const double scale = presentationScale(layer);
    const double opacity = presentationOpacity(layer);
    // A layer that only slides is recorded whole, even where it lies beyond the window, so that
    // every frame of its motion draws the same picture moved.
    const bool sliding = moving && layer.kind != Layer::Kind::alert && scale == 1 && opacity >= 1;
    const size_t bodyStart = painter.commandCount();
    if (sliding) painter.beginDetached(layer.frame);
    if (scale != 1) painter.add(PushScaleCommand{centre(layer.frame), scale});
    if (opacity < 1) painter.add(PushOpacityCommand{opacity});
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
    if (opacity < 1) painter.add(PopOpacityCommand{});
    if (scale != 1) painter.add(PopScaleCommand{});
    if (sliding) {
      painter.endDetached();
      list.movingLayers.push_back({bodyStart, painter.commandCount(), layer.frame.origin});
    }
    painter.popClip();
  }
  verifyDisplayList(list);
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
    tree.opacity = presentationOpacity(layer);
    tree.scale = presentationScale(layer);
    tree.leaving = layer.leaving;
    result.push_back(std::move(tree));
  }
  return result;
}

Layer* Runtime::topLayer() {
  for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
    if (!layer->leaving) return &*layer;
  }
  return nullptr;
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
  return true;
}

}  // namespace ui
