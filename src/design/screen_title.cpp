#include "design/screen_title.h"

#include "design/palette.h"

namespace orvix {

ui::View ScreenTitle::body() const {
  const Palette& p = ui::environment<Palette>();
  return ui::VStack(ui::HorizontalAlignment::leading, 6,
                    {
                        ui::Text(title)
                            .font(ui::Font::system(29, ui::FontWeight::black))
                            .foreground(p.text)
                            .accessibility({.role = ui::AccessibilityRole::heading}),
                        ui::Text(subtitle)
                            .font(ui::Font::system(17, ui::FontWeight::bold))
                            .foreground(p.muted),
                    })
      .padding(ui::Edge::top, 8);
}

}  // namespace orvix
