// The window's presentation layers (content, sheets, share panel, alert): building, placing,
// drawing and describing them, and closing the topmost.
#include "ui/runtime/presentation_stack.h"

#include <algorithm>
#include <cmath>

#include "ui/core/system_metrics.h"
#include "ui/render/display_list_check.h"
#include "ui/render/painter.h"
#include "ui/runtime/system_chrome.h"
#include "ui/view/build_context.h"

namespace ui {
namespace {

Point centreOf(const Rect& rect) {
  return {rect.x() + rect.width() / 2, rect.y() + rect.height() / 2};
}

}  // namespace

PresentationStack::PresentationStack(HostServices& services, std::function<void()> invalidate)
    : services_(services), invalidate_(std::move(invalidate)) {}

void PresentationStack::registerSheet(Identity presenter, Binding<bool> isPresented,
                                      std::function<View()> content) {
  // Several sheets may hang off one view; tell them apart by their order there.
  const auto same = std::count_if(sheets_.begin(), sheets_.end(), [&](const SheetRecord& sheet) {
    return sheet.declaredBy == presenter;
  });
  sheets_.push_back({presenter.child(static_cast<uint64_t>(same)), std::move(isPresented),
                     std::move(content), presenter});
}

void PresentationStack::registerAlert(Identity presenter, AlertContent alert,
                                      std::function<void()> onDismiss) {
  alert_ = AlertRecord{presenter, std::move(alert), std::move(onDismiss)};
}

void PresentationStack::openShare(std::string url) {
  shareURL_ = std::move(url);
  invalidate_();
}

void PresentationStack::closeShare() {
  shareURL_.reset();
  invalidate_();
}

void PresentationStack::beginBuild() {
  sheets_.clear();
  alert_.reset();
  preferredScheme_.reset();
}

void PresentationStack::build(BuildScope& scope, const View& root,
                              std::vector<View> previousViews) {
  std::vector<Layer> layers;

  auto base = std::make_shared<Environment>();
  base->textScale = textScale_;
  base->font = base->font.atTextScale(textScale_);
  {
    BuildContext context{scope, Identity{}, base, nullptr};
    Layer content;
    content.key = Identity{};
    content.root = root.build(context);
    layers.push_back(std::move(content));
  }
  colorScheme_ = preferredScheme_.value_or(ColorScheme::light);
  auto chrome = std::make_shared<Environment>();
  chrome->colorScheme = colorScheme_;
  chrome->textScale = textScale_;
  chrome->font = chrome->font.atTextScale(textScale_);

  // Sheets, in the order their presenters appear; a sheet's content may present further sheets.
  for (size_t i = 0; i < sheets_.size(); ++i) {
    if (!sheets_[i].isPresented.get()) continue;
    const SheetRecord record = sheets_[i];
    auto environment = std::make_shared<Environment>(*chrome);
    environment->dismiss = [binding = record.isPresented] { binding.set(false); };
    PresentationPreferences preferences;
    BuildContext context{scope, record.presenter.child("sheet"), environment, &preferences};
    Layer layer;
    layer.key = context.id;
    View content = record.content();
    scope.retain(content);
    layer.root = content.build(context);
    SheetLayer sheet;
    sheet.presenter = record.presenter;
    sheet.detents = preferences.detents;
    sheet.interactiveDismissDisabled = preferences.interactiveDismissDisabled;
    auto& detent = sheetDetents_[record.presenter];
    if (std::find(sheet.detents.begin(), sheet.detents.end(), detent) == sheet.detents.end()) {
      detent = sheet.detents.front();
    }
    sheet.detent = detent;
    sheet.dismiss = environment->dismiss;
    layer.presentation = std::move(sheet);
    layers.push_back(std::move(layer));
  }
  // Forget detents of sheets that are gone, so the next presentation starts at its first detent.
  std::erase_if(sheetDetents_, [&](const auto& entry) {
    return std::none_of(layers.begin(), layers.end(), [&](const Layer& layer) {
      return layer.sheet() != nullptr && layer.sheet()->presenter == entry.first;
    });
  });

  if (shareURL_) {
    BuildContext context{scope, Identity{}.child("share"), chrome, nullptr};
    Layer share;
    share.key = context.id;
    share.presentation = ShareLayer{*shareURL_};
    View panel = sharePanel(*shareURL_, colorScheme_, services_, [this] { closeShare(); });
    scope.retain(panel);
    share.root = panel.build(context);
    layers.push_back(std::move(share));
  }
  if (alert_) {
    BuildContext context{scope, alert_->presenter.child("alert:" + alert_->content.identity),
                         chrome, nullptr};
    Layer alert;
    alert.key = context.id;
    alert.presentation = AlertLayer{alert_->content, alert_->onDismiss};
    View box = alertBox(alert_->content, colorScheme_, alert_->onDismiss);
    scope.retain(box);
    alert.root = box.build(context);
    layers.push_back(std::move(alert));
  }
  carryMotion(layers, previousViews);
  layers_ = std::move(layers);
}

void PresentationStack::layout() {
  for (Layer& layer : layers_) place(layer);
}

void PresentationStack::place(Layer& layer) {
  const Size window = window_;
  const double hidden = hiddenShare(layer);
  switch (layer.kind()) {
    case Layer::Kind::content:
      layer.frame = {{0, 0}, window};
      break;
    case Layer::Kind::sheet: {
      const double height = layer.sheet()->detent == SheetDetent::medium
                                ? std::round(window.height * metrics::mediumSheetFraction)
                                : window.height - metrics::largeSheetTopGap;
      const double drag = drag_ && &layer == topLayer() ? *drag_ : 0;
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
  // window's root view is; but a sheet's content taller than the sheet (large text at the medium
  // height) keeps its top, where the sheet's title is, at the sheet's top and runs on below it, to
  // be seen at the larger height, rather than losing its title above the sheet's edge.
  const Proposal proposal = Proposal::exact(layer.frame.size);
  const Size fitted = layer.root->sizeThatFits(proposal);
  Point at = aligned(Alignment::center(), layer.frame.size, fitted);
  if (layer.kind() == Layer::Kind::sheet && fitted.height > layer.frame.height()) at.y = 0;
  layer.root->place({layer.frame.x() + at.x, layer.frame.y() + at.y}, proposal);
}

bool PresentationStack::isMoving(const Layer& layer) const {
  if (layer.kind() == Layer::Kind::content) return false;
  if (layer.presented < 1 || layer.leaving || settling_.contains(layer.key)) return true;
  if (!drag_) return false;
  // The dragged sheet is the topmost layer that takes input.
  for (auto above = layers_.rbegin(); above != layers_.rend(); ++above) {
    if (!above->leaving) return &*above == &layer;
  }
  return false;
}

DisplayList PresentationStack::displayList() const {
  DisplayList list;
  list.size = window_;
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
    double coveredFrom = window_.height;
    for (size_t j = i + 1; j < layers_.size(); ++j) {
      if (layers_[j].kind() == Layer::Kind::sheet && !isMoving(layers_[j]) &&
          opacity(layers_[j]) >= 1) {
        coveredFrom = std::min(coveredFrom, layers_[j].frame.y() + sheetCornerReach());
      }
    }
    painter.pushClip({{0, 0}, {window_.width, std::max(0.0, coveredFrom)}});
    const LayerChrome chrome = layerChrome(layer, window_, colorScheme_);
    // The dimming fades in and out with the presentation it lies under.
    const bool fading = layer.presented < 1;
    if (chrome.dimming) {
      if (fading) painter.add(PushOpacityCommand{layer.presented});
      painter.add(*chrome.dimming);
      if (fading) painter.add(PopOpacityCommand{});
    }
    // An alert (or, with reduced motion, any presentation) fades, and an alert scales about its
    // centre, as it comes and goes.
    const double scaled = scale(layer);
    const double shown = opacity(layer);
    // A layer that only slides is recorded whole, even where it lies beyond the window, so that
    // every frame of its motion draws the same picture moved.
    const bool sliding = moving && layer.kind() != Layer::Kind::alert && scaled == 1 && shown >= 1;
    const size_t bodyStart = painter.commandCount();
    if (sliding) painter.beginDetached(layer.frame);
    if (scaled != 1) painter.add(PushScaleCommand{centreOf(layer.frame), scaled});
    if (shown < 1) painter.add(PushOpacityCommand{shown});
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
    if (shown < 1) painter.add(PopOpacityCommand{});
    if (scaled != 1) painter.add(PopScaleCommand{});
    if (sliding) {
      painter.endDetached();
      list.movingLayers.push_back({bodyStart, painter.commandCount(), layer.frame.origin});
    }
    painter.popClip();
  }
  verifyDisplayList(list);
  return list;
}

std::vector<TreeLayer> PresentationStack::tree() const {
  std::vector<TreeLayer> result;
  for (const Layer& layer : layers_) {
    const LayerChrome chrome = layerChrome(layer, window_, colorScheme_);
    TreeWriter writer;
    describeChromeBelow(chrome, writer);
    layer.root->describe(writer);
    describeChromeAbove(chrome, writer);
    TreeLayer tree{.kind = layer.kind(), .frame = layer.frame, .nodes = writer.take()};
    if (const SheetLayer* sheet = layer.sheet()) {
      tree.detents = sheet->detents;
      tree.detent = sheet->detent;
      tree.interactiveDismissDisabled = sheet->interactiveDismissDisabled;
    }
    if (const AlertLayer* alert = layer.alert()) tree.alert = alert->alert;
    if (const ShareLayer* share = layer.share()) tree.url = share->url;
    tree.opacity = opacity(layer);
    tree.scale = scale(layer);
    tree.leaving = layer.leaving;
    result.push_back(std::move(tree));
  }
  return result;
}

Layer* PresentationStack::topLayer() {
  for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
    if (!layer->leaving) return &*layer;
  }
  return nullptr;
}

bool PresentationStack::dismissTop() {
  Layer* layer = topLayer();
  if (layer == nullptr) return false;
  switch (layer->kind()) {
    case Layer::Kind::content:
      return false;
    case Layer::Kind::alert:
      if (layer->alert()->dismiss) layer->alert()->dismiss();
      break;
    case Layer::Kind::share:
      closeShare();
      break;
    case Layer::Kind::sheet:
      if (layer->sheet()->interactiveDismissDisabled) return false;
      layer->sheet()->dismiss();
      break;
  }
  invalidate_();
  return true;
}

std::optional<PresentationStack::ReleasedSheet> PresentationStack::releaseTopSheet(double dy) {
  Layer* layer = topLayer();
  if (layer == nullptr || layer->sheet() == nullptr) {
    drag_.reset();
    return std::nullopt;
  }
  // Where the finger has the sheet now: its frame may be that of an earlier move, or of none.
  place(*layer);
  drag_.reset();
  const SheetLayer& sheet = *layer->sheet();
  const ReleasedSheet released{layer->key, layer->frame.y()};
  auto& detent = sheetDetents_[sheet.presenter];
  const auto has = [&](SheetDetent d) {
    return std::find(sheet.detents.begin(), sheet.detents.end(), d) != sheet.detents.end();
  };
  const double height = layer->frame.height();
  if (dy < -metrics::detentChangeDistance && detent == SheetDetent::medium &&
      has(SheetDetent::large)) {
    detent = SheetDetent::large;
  } else if (dy > metrics::detentChangeDistance && detent == SheetDetent::large &&
             has(SheetDetent::medium) && dy < height * metrics::detentChangeLimitFraction) {
    detent = SheetDetent::medium;
  } else if (dy > std::min(metrics::sheetDismissDistance, height * metrics::sheetDismissFraction)) {
    dismissTop();
  }
  invalidate_();
  return released;
}

}  // namespace ui
