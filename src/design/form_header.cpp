#include "design/form_header.h"

#include "design/palette.h"

namespace orvix {

ui::View FormHeader::body() const {
  const Palette& p = ui::environment<Palette>();
  return ui::HStack(ui::VerticalAlignment::top, 12,
                    {
                        ui::Image(icon)
                            .font(ui::Font::system(20, ui::FontWeight::black))
                            .foreground(p.accent)
                            .frame(ui::FrameSize{.width = 38}),
                        ui::VStack(ui::HorizontalAlignment::leading, 4,
                                   {
                                       ui::Text(title)
                                           .font(ui::Font::system(22, ui::FontWeight::black))
                                           .foreground(p.text),
                                       ui::Text(subtitle)
                                           .font(ui::Font::system(15, ui::FontWeight::bold))
                                           .foreground(p.muted),
                                   }),
                    });
}

}  // namespace orvix
