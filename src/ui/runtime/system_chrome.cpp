#include "ui/runtime/system_chrome.h"

#include <algorithm>

#include "platform/localization.h"
#include "ui/core/system_metrics.h"
#include "ui/layout/tree_writer.h"
#include "ui/render/smooth_corner.h"
#include "ui/views/controls.h"
#include "ui/views/shapes.h"
#include "ui/views/stacks.h"
#include "ui/views/text.h"

namespace ui {
namespace {

View divider(ColorScheme scheme) {
  return Fill(metrics::separator(scheme))
      .frame(FrameLimits{.maxWidth = infinity,
                         .minHeight = metrics::separatorThickness,
                         .maxHeight = metrics::separatorThickness});
}

View panelButton(std::string title, FontWeight weight, std::function<void()> action) {
  return Button(Text(std::move(title))
                    .font(Font::system(metrics::panelTextSize, weight))
                    .frame(FrameLimits{.maxWidth = infinity,
                                       .minHeight = metrics::panelButtonHeight,
                                       .maxHeight = metrics::panelButtonHeight}),
                std::move(action));
}

View panelShape(ColorScheme scheme) {
  return RoundedRectangle(metrics::panelCornerRadius, CornerStyle::continuous)
      .fill(metrics::panelBackground(scheme));
}

TreeNode chromeNode(std::string kind, const FillCommand& fill) {
  TreeNode node;
  node.kind = std::move(kind);
  node.frame = fill.rect;
  node.fill = fill.paint;
  if (fill.shape.kind != ShapeOutline::Kind::rectangle) node.shape = fill.shape;
  return node;
}

}  // namespace

double sheetCornerReach() {
  // Without a size to clamp against this is the corner's full reach, which no smaller sheet's
  // corner exceeds.
  return smoothCorner(metrics::sheetCornerRadius, continuousCornerSmoothing, infinity).extent;
}

LayerChrome layerChrome(const Layer& layer, Size window, ColorScheme scheme) {
  LayerChrome chrome;
  const Rect wholeWindow{{0, 0}, window};
  switch (layer.kind()) {
    case Layer::Kind::content:
      break;
    case Layer::Kind::share:
    case Layer::Kind::alert:
      chrome.dimming = FillCommand{wholeWindow, {}, metrics::modalDimming(scheme)};
      break;
    case Layer::Kind::sheet: {
      const Rect& sheet = layer.frame;
      const double reach = sheetCornerReach();
      // Below the corners the sheet hides the page; dimming it there would be wasted work.
      const double dimmed = std::clamp(sheet.y() + reach, 0.0, window.height);
      chrome.dimming =
          FillCommand{{{0, 0}, {window.width, dimmed}}, {}, metrics::sheetDimming(scheme)};
      // The outline runs past the window's bottom edge (and past the sheet's, while a drag lifts
      // it), so only the top corners are ever seen rounded.
      const double bottom = std::max(sheet.maxY(), window.height) + reach;
      chrome.sheet = FillCommand{{sheet.origin, {sheet.width(), bottom - sheet.y()}},
                                 {ShapeOutline::Kind::roundedRectangle, metrics::sheetCornerRadius,
                                  CornerStyle::continuous},
                                 metrics::sheetBackground(scheme)};
      if (layer.sheet()->detents.size() > 1) {
        const Size size = metrics::sheetGrabberSize;
        chrome.grabber = FillCommand{
            {{sheet.midX() - size.width / 2, sheet.y() + metrics::sheetGrabberTop}, size},
            {ShapeOutline::Kind::capsule, 0, CornerStyle::continuous},
            metrics::tertiaryLabel(scheme)};
      }
      break;
    }
  }
  return chrome;
}

void describeChromeBelow(const LayerChrome& chrome, TreeWriter& writer) {
  if (chrome.dimming) writer.add(chromeNode("dimming", *chrome.dimming));
  if (chrome.sheet) writer.add(chromeNode("sheetBackground", *chrome.sheet));
}

void describeChromeAbove(const LayerChrome& chrome, TreeWriter& writer) {
  if (chrome.grabber) writer.add(chromeNode("grabber", *chrome.grabber));
}

View alertBox(const AlertContent& alert, ColorScheme scheme, std::function<void()> onButton) {
  std::vector<View> texts;
  texts.push_back(
      Text(alert.title).font(Font::system(metrics::panelTextSize, FontWeight::semibold)));
  if (!alert.message.empty()) {
    texts.push_back(Text(alert.message).font(Font::system(metrics::panelFootnoteSize)));
  }
  return VStack(HorizontalAlignment::center, 0,
                {VStack(HorizontalAlignment::center, 4, std::move(texts))
                     .multilineTextAlignment(TextAlignment::center)
                     .frame(FrameLimits{.maxWidth = infinity})
                     .padding(EdgeInsets{19, metrics::panelSideInset, 19, metrics::panelSideInset}),
                 divider(scheme), panelButton(alert.button, FontWeight::semibold, onButton)})
      .frame(FrameSize{.width = metrics::alertWidth})
      .background(panelShape(scheme));
}

View sharePanel(const std::string& url, ColorScheme scheme, HostServices& services,
                std::function<void()> close) {
  HostServices* owner = &services;
  return VStack(HorizontalAlignment::center, 0,
                {VStack(HorizontalAlignment::leading, 4,
                        {Text(platform::tr("Share"))
                             .font(Font::system(metrics::panelFootnoteSize, FontWeight::semibold))
                             .foreground(metrics::secondaryLabel(scheme)),
                         Text(url).font(Font::system(15)).lineLimit(2)})
                     .frame(FrameLimits{.maxWidth = infinity, .alignment = Alignment::leading()})
                     .padding(EdgeInsets{14, metrics::panelSideInset, 14, metrics::panelSideInset}),
                 divider(scheme),
                 panelButton(platform::tr("Copy link"), FontWeight::regular,
                             [owner, url, close] {
                               owner->setClipboardText(url);
                               close();
                             }),
                 divider(scheme),
                 panelButton(platform::tr("Open in browser"), FontWeight::regular,
                             [owner, url, close] {
                               owner->openURL(url);
                               close();
                             })})
      .background(panelShape(scheme));
}

}  // namespace ui
