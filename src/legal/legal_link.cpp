#include "legal/legal_link.h"

#include "design/palette.h"
#include "platform/localization.h"

namespace orvix {

using platform::tr;

ui::View LegalLink::body() const {
  const Palette& p = ui::environment<Palette>();
  const auto shape = ui::RoundedRectangle(16, ui::CornerStyle::continuous);
  return ui::Link(
      ui::HStack(
          {ui::Text(title).font(
               ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black)),
           ui::Spacer(),
           ui::Text(tr("Open"))
               .font(ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::black))
               .foreground(p.accent)})
          .foreground(p.text)
          .padding(14)
          .background(shape.fill(p.surface))
          .overlay(shape.stroke(p.line, 1)),
      url);
}

}  // namespace orvix
