#include "design/secondary_button.h"

#include <vector>

#include "design/button_bar.h"
#include "design/palette.h"

namespace orvix {

ui::View SecondaryButton::body() const {
  const Palette& p = ui::environment<Palette>();
  std::vector<ui::View> content;
  if (icon) content.push_back(ui::Image(*icon));
  content.push_back(ui::Text(title));
  const ui::View label =
      ui::HStack(std::move(content))
          .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
          .foreground(p.accent);
  const auto shape = ui::RoundedRectangle(buttonBarCornerRadius, ui::CornerStyle::continuous);
  return ui::Button(
             buttonBar(label).background(shape.fill(p.surface)).overlay(shape.stroke(p.line, 1)),
             action)
      .buttonStyle(ui::ButtonStyle::plain);
}

}  // namespace orvix
