#include "design/token_logo.h"

#include "design/palette.h"

namespace orvix {

ui::View TokenLogo::body() const {
  const Palette& p = ui::environment<Palette>();
  const std::string initial = ui::firstGrapheme(symbol);
  const ui::View mark =
      initial.empty()
          ? ui::View()
          : ui::Text(initial)
                .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
                .foreground(p.text);
  return mark.frame(ui::FrameSize{54, 54})
      .background(ui::RoundedRectangle(16, ui::CornerStyle::continuous).fill(p.badge));
}

}  // namespace orvix
