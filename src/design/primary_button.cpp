#include "design/primary_button.h"

#include "design/button_bar.h"
#include "design/palette.h"

namespace orvix {

ui::View PrimaryButton::body() const {
  const Palette& p = ui::environment<Palette>();
  // The same white in both appearances: it sits on the accent fill, not on the page.
  const ui::View label = ui::Label(title, icon)
                             .font(ui::Font::system(16, ui::FontWeight::black))
                             .foreground(ui::Color::white());
  const auto shape = ui::RoundedRectangle(buttonBarCornerRadius, ui::CornerStyle::continuous);
  return ui::Button(buttonBar(label).background(shape.fill(p.accent)), action)
      .buttonStyle(ui::ButtonStyle::plain);
}

}  // namespace orvix
