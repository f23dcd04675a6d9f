#include "design/metric.h"

#include "design/palette.h"

namespace orvix {

ui::View Metric::body() const {
  const Palette& p = ui::environment<Palette>();
  return ui::VStack(
             ui::HorizontalAlignment::leading, 4,
             {
                 ui::Text(label)
                     .font(ui::Font::style(ui::TextStyle::caption).weighted(ui::FontWeight::bold))
                     .foreground(p.muted)
                     .lineLimit(1),
                 ui::Text(value)
                     .font(ui::Font::system(17, ui::FontWeight::black))
                     .foreground(p.text)
                     .lineLimit(1),
             })
      .padding(12)
      .frame(ui::FrameLimits{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(ui::RoundedRectangle(14, ui::CornerStyle::continuous).fill(p.badge));
}

}  // namespace orvix
