#include "screens/rewards/reward_step.h"

#include "design/palette.h"

namespace orvix {

ui::View RewardStep::body() const {
  const Palette& p = ui::environment<Palette>();
  return ui::HStack(
      ui::VerticalAlignment::center, 12,
      {
          ui::Image("checkmark.circle.fill")
              .font(ui::Font::style(ui::TextStyle::title3).weighted(ui::FontWeight::black))
              .foreground(p.good),
          ui::VStack(
              ui::HorizontalAlignment::leading, 2,
              {
                  ui::Text(title)
                      .font(
                          ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
                      .foreground(p.text),
                  ui::Text(copy)
                      .font(ui::Font::style(ui::TextStyle::subheadline)
                                .weighted(ui::FontWeight::bold))
                      .foreground(p.muted),
              }),
      });
}

}  // namespace orvix
