#pragma once

#include <string>
#include <vector>

#include "ui/ui.h"

// A busy screen-like tree: cards with texts, icons, rounded shapes, strokes, a gradient, a
// shadow and a grid, inside a scroll view. Benchmarks and previews draw it.
inline ui::View busySampleTree() {
  using namespace ui;
  const Color surface = Color::rgb(0.06, 0.10, 0.11);
  const Color line = Color::rgb(0.17, 0.24, 0.26);
  const Color text = Color::rgb(0.93, 0.96, 0.95);
  const Color muted = Color::rgb(0.62, 0.70, 0.67);
  const Color accent = Color::rgb(0.17, 0.72, 0.44);
  auto card = [&](std::vector<View> content) {
    return VStack(HorizontalAlignment::leading, 12, std::move(content))
        .padding(12)
        .frame(FrameLimits{.maxWidth = infinity, .alignment = Alignment::leading()})
        .background(RoundedRectangle(20, CornerStyle::continuous).fill(surface))
        .overlay(RoundedRectangle(20, CornerStyle::continuous).stroke(line, 1));
  };
  auto metric = [&](std::string label, std::string value) {
    return VStack(HorizontalAlignment::leading, 4,
                  {Text(std::move(label))
                       .font(Font::style(TextStyle::caption).weighted(FontWeight::bold))
                       .foreground(muted)
                       .lineLimit(1),
                   Text(std::move(value))
                       .font(Font::system(17, FontWeight::black))
                       .foreground(text)
                       .lineLimit(1)})
        .padding(12)
        .frame(FrameLimits{.maxWidth = infinity, .alignment = Alignment::leading()})
        .background(
            RoundedRectangle(14, CornerStyle::continuous).fill(Color::rgb(0.10, 0.15, 0.16)));
  };
  std::vector<View> tiles;
  const char* icons[] = {"arrow.up",        "arrow.down", "banknote.fill",
                         "creditcard.fill", "seal.fill",  "gift.fill"};
  for (int i = 0; i < 6; ++i) {
    tiles.push_back(
        VStack(HorizontalAlignment::leading, 6,
               {Image(icons[i])
                    .font(Font::style(TextStyle::headline).weighted(FontWeight::black))
                    .foreground(accent)
                    .frame(FrameSize{30, 30})
                    .background(RoundedRectangle(10, CornerStyle::continuous).fill(line)),
                Spacer(4),
                Text("Action " + std::to_string(i))
                    .font(Font::system(18, FontWeight::black))
                    .foreground(text),
                Text("A subtitle that is cut to one line")
                    .font(Font::system(12, FontWeight::bold))
                    .foreground(muted)
                    .lineLimit(1)})
            .padding(10)
            .frame(FrameLimits{.maxWidth = infinity,
                               .minHeight = 102,
                               .maxHeight = 102,
                               .alignment = Alignment::leading()})
            .background(RoundedRectangle(16, CornerStyle::continuous).fill(surface))
            .overlay(RoundedRectangle(16, CornerStyle::continuous).stroke(line, 1)));
  }
  std::vector<View> content;
  content.push_back(card(
      {HStack({VStack(HorizontalAlignment::leading, 4,
                      {Text("Portfolio")
                           .font(Font::style(TextStyle::subheadline).weighted(FontWeight::bold))
                           .foreground(muted),
                       Text("Live data pending")
                           .font(Font::system(23, FontWeight::black))
                           .foreground(text)}),
               Spacer(),
               Text("API pending")
                   .font(Font::style(TextStyle::caption).weighted(FontWeight::black))
                   .foreground(accent)
                   .padding(Edge::horizontal, 14)
                   .padding(Edge::vertical, 9)
                   .background(Capsule().fill(Color::rgb(0.07, 0.25, 0.15)))}),
       Text("Live balances, borrowing capacity, health factor, and liquidation risk need a live "
            "portfolio feed.")
           .font(Font::style(TextStyle::subheadline).weighted(FontWeight::bold))
           .foreground(muted),
       HStack(VerticalAlignment::center, 6,
              {metric("Supplied", "--"), metric("Borrowed", "--"), metric("Health", "--")})}));
  content.push_back(Text("Actions").font(Font::system(22, FontWeight::black)).foreground(text));
  content.push_back(LazyVGrid({GridItem{10}, GridItem{10}}, 8, std::move(tiles)));
  content.push_back(
      ZStack({RoundedRectangle(30, CornerStyle::continuous)
                  .fill(LinearGradient{{Color::rgb(0.03, 0.18, 0.22), Color::rgb(0.05, 0.35, 0.25),
                                        Color::rgb(0.10, 0.12, 0.28)},
                                       UnitPoint::topLeading(),
                                       UnitPoint::bottomTrailing()}),
              Text("VISA").font(Font::system(24, FontWeight::black)).foreground(Color::white())})
          .frame(FrameLimits{.maxWidth = infinity, .minHeight = 212, .maxHeight = 212})
          .shadow(accent.opacity(0.22), 24, 0, 18));
  return ZStack({Fill(Color::rgb(0.02, 0.05, 0.05)),
                 ScrollView(VStack(HorizontalAlignment::leading, 10, std::move(content))
                                .padding(EdgeInsets{0, 16, 24, 16}))})
      .preferredColorScheme(ColorScheme::dark);
}
