#include "screens/home/action_tile.h"

namespace orvix {
namespace {

constexpr double tileHeight = 102;
constexpr double cornerRadius = 16;

}  // namespace

ui::View ActionTile::body() const {
  const auto shape = ui::RoundedRectangle(cornerRadius, ui::CornerStyle::continuous);
  const ui::View label =
      ui::VStack(
          ui::HorizontalAlignment::leading, 6,
          {
              ui::Image(icon)
                  .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
                  .foreground(tone.icon)
                  .frame(ui::FrameSize{30, 30})
                  .background(
                      ui::RoundedRectangle(10, ui::CornerStyle::continuous).fill(tone.iconBg)),
              ui::Spacer(4),
              ui::Text(title)
                  .font(ui::Font::system(18, ui::FontWeight::black))
                  .foreground(tone.text),
              ui::Text(subtitle)
                  .font(ui::Font::system(12, ui::FontWeight::bold))
                  .foreground(tone.muted)
                  .lineLimit(1),
          })
          .padding(10)
          .frame(ui::FrameLimits{.maxWidth = ui::infinity,
                                 .minHeight = tileHeight,
                                 .maxHeight = tileHeight,
                                 .alignment = ui::Alignment::leading()})
          .background(shape.fill(tone.bg))
          .overlay(shape.stroke(tone.line, 1));
  return ui::Button(label, action).buttonStyle(ui::ButtonStyle::plain);
}

}  // namespace orvix
