#include "legal/legal_notice_block.h"

#include "design/palette.h"

namespace orvix {

ui::View LegalNoticeBlock::body() const {
  const Palette& p = ui::environment<Palette>();
  return ui::VStack(
             ui::HorizontalAlignment::leading, 5,
             {ui::Text(title)
                  .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
                  .foreground(p.text),
              ui::Text(copy)
                  .font(ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::bold))
                  .foreground(p.muted)})
      .padding(14)
      .frame(ui::FrameLimits{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(ui::RoundedRectangle(16, ui::CornerStyle::continuous).fill(p.badge));
}

}  // namespace orvix
