#include "design/pill.h"

#include "design/palette.h"

namespace orvix {

ui::View Pill::body() const {
  const Palette& p = ui::environment<Palette>();
  return ui::Text(text)
      .font(ui::Font::style(ui::TextStyle::caption).weighted(ui::FontWeight::black))
      .foreground(p.good)
      .padding(ui::Edge::horizontal, 14)
      .padding(ui::Edge::vertical, 9)
      .background(ui::Capsule().fill(p.goodSoft));
}

}  // namespace orvix
