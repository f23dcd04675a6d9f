#include "design/estimate.h"

#include "design/palette.h"

namespace orvix {

ui::View Estimate::body() const {
  const Palette& p = ui::environment<Palette>();
  return ui::HStack({
                        ui::Text(label)
                            .font(ui::Font::system(14, ui::FontWeight::bold))
                            .foreground(p.muted),
                        ui::Spacer(),
                        ui::Text(value)
                            .font(ui::Font::system(15, ui::FontWeight::black))
                            .foreground(p.text),
                    })
      .padding(10)
      .background(ui::RoundedRectangle(14, ui::CornerStyle::continuous).fill(p.badge));
}

}  // namespace orvix
