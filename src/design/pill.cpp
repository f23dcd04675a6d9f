#include "design/pill.h"

namespace orvix {

ui::View Pill::body() const {
  return ui::Text(text)
      .font(ui::Font::style(ui::TextStyle::caption).weighted(ui::FontWeight::black))
      .foreground(p.good)
      .padding(ui::Edge::horizontal, 14)
      .padding(ui::Edge::vertical, 9)
      .background(ui::Capsule().fill(p.goodSoft));
}

}  // namespace orvix
