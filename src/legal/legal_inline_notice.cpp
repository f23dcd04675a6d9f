#include "legal/legal_inline_notice.h"

#include "design/palette.h"
#include "legal/legal_pack.h"
#include "platform/localization.h"

namespace orvix {

using platform::tr;

ui::View LegalInlineNotice::body() const {
  const Palette& p = ui::environment<Palette>();
  return ui::VStack(ui::HorizontalAlignment::leading, 5,
                    {
                        ui::Text(tr("Before confirmation"))
                            .font(ui::Font::system(13, ui::FontWeight::black))
                            .foreground(p.text),
                        ui::Text(inlineLegalSummary(action))
                            .font(ui::Font::system(12, ui::FontWeight::bold))
                            .foreground(p.muted)
                            .lineLimit(3),
                    })
      .padding(10)
      .frame(ui::FrameLimits{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(ui::RoundedRectangle(14, ui::CornerStyle::continuous).fill(p.badge));
}

}  // namespace orvix
