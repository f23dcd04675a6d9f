#include "ui/runtime/system_chrome.h"

#include "ui/runtime/painter.h"
#include "ui/runtime/runtime.h"
#include "ui/views/controls.h"
#include "ui/views/shapes.h"
#include "ui/views/stacks.h"
#include "ui/views/text.h"

namespace ui {
namespace {

Color panelBackground(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.17, 0.17, 0.18, 1} : Color{0.96, 0.96, 0.97, 1};
}

Color separator(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.33, 0.33, 0.35, 0.6} : Color{0.24, 0.24, 0.26, 0.29};
}

Color secondaryLabel(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.92, 0.92, 0.96, 0.6} : Color{0.24, 0.24, 0.26, 0.6};
}

View divider(ColorScheme scheme) {
  return Fill(separator(scheme))
      .frame(FrameLimits{.maxWidth = infinity, .minHeight = 0.5, .maxHeight = 0.5});
}

View panelButton(std::string title, FontWeight weight, std::function<void()> action) {
  return Button(Text(std::move(title))
                    .font(Font::system(17, weight))
                    .frame(FrameLimits{.maxWidth = infinity, .minHeight = 44, .maxHeight = 44}),
                std::move(action));
}

}  // namespace

Color systemBackground(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color::black() : Color::white();
}

Color dimmingColor(bool forSheet) {
  return Color::black().opacity(forSheet ? 0.3 : 0.2);
}

void paintSheetBackground(Painter& painter, const Rect& sheet, ColorScheme scheme) {
  // Rounded at the top only: the lower corners sit below the window's edge.
  const Rect backing{sheet.origin, {sheet.width(), sheet.height() + 12}};
  painter.add(
      FillCommand{backing,
                  {ShapeOutline::Kind::roundedRectangle, 12, CornerStyle::continuous},
                  scheme == ColorScheme::dark ? Color{0.11, 0.11, 0.12, 1} : Color::white()});
}

void paintSheetGrabber(Painter& painter, const Rect& sheet, ColorScheme scheme) {
  const Color color =
      scheme == ColorScheme::dark ? Color{0.92, 0.92, 0.96, 0.3} : Color{0.24, 0.24, 0.26, 0.3};
  painter.add(FillCommand{{{sheet.midX() - 18, sheet.y() + 5}, {36, 5}},
                          {ShapeOutline::Kind::capsule, 0, CornerStyle::continuous},
                          color});
}

View alertBox(const AlertContent& alert, ColorScheme scheme, std::function<void()> onButton) {
  std::vector<View> texts;
  texts.push_back(Text(alert.title).font(Font::system(17, FontWeight::semibold)));
  if (!alert.message.empty()) {
    texts.push_back(Text(alert.message).font(Font::system(13)));
  }
  return VStack(HorizontalAlignment::center, 0,
                {VStack(HorizontalAlignment::center, 4, std::move(texts))
                     .multilineTextAlignment(TextAlignment::center)
                     .frame(FrameLimits{.maxWidth = infinity})
                     .padding(EdgeInsets{19, 16, 19, 16}),
                 divider(scheme), panelButton(alert.button, FontWeight::semibold, onButton)})
      .frame(FrameSize{.width = 270})
      .background(RoundedRectangle(14, CornerStyle::continuous).fill(panelBackground(scheme)));
}

View sharePanel(const std::string& url, ColorScheme scheme, Runtime& runtime) {
  Runtime* owner = &runtime;
  auto close = [owner] { owner->closeShare(); };
  return VStack(HorizontalAlignment::center, 0,
                {VStack(HorizontalAlignment::leading, 4,
                        {Text("Share")
                             .font(Font::system(13, FontWeight::semibold))
                             .foreground(secondaryLabel(scheme)),
                         Text(url).font(Font::system(15)).lineLimit(2)})
                     .frame(FrameLimits{.maxWidth = infinity, .alignment = Alignment::leading()})
                     .padding(EdgeInsets{14, 16, 14, 16}),
                 divider(scheme),
                 panelButton("Copy link", FontWeight::regular,
                             [owner, url, close] {
                               owner->services().setClipboardText(url);
                               close();
                             }),
                 divider(scheme),
                 panelButton("Open in browser", FontWeight::regular,
                             [owner, url, close] {
                               owner->services().openURL(url);
                               close();
                             })})
      .background(RoundedRectangle(14, CornerStyle::continuous).fill(panelBackground(scheme)));
}

}  // namespace ui
