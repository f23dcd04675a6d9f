#include "screens/markets/market_card.h"

#include "design/palette.h"
#include "design/token_logo.h"
#include "platform/localization.h"
#include "platform/message_format.h"

namespace orvix {

using platform::tr;

ui::View MarketCard::body() const {
  const Palette& p = ui::environment<Palette>();
  const auto shape = ui::RoundedRectangle(20, ui::CornerStyle::continuous);
  const ui::View label =
      ui::VStack(
          ui::HorizontalAlignment::leading, 14,
          {
              ui::HStack({
                  TokenLogo{market.symbol()},
                  ui::VStack(ui::HorizontalAlignment::leading, std::nullopt,
                             {
                                 ui::Text(market.symbol())
                                     .font(ui::Font::system(25, ui::FontWeight::black)),
                                 ui::Text(market.price())
                                     .font(ui::Font::system(17, ui::FontWeight::bold))
                                     .foreground(p.muted),
                             }),
              }),
              ui::Spacer(),
              // TRANSLATORS: %s is the supply rate as given, such as 4.2%.
              ui::Text(platform::formatted(tr("%s APY"), {market.supplyApy()}))
                  .font(ui::Font::system(25, ui::FontWeight::black))
                  .foreground(p.good),
              ui::Text(market.note())
                  .font(ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::bold))
                  .foreground(p.muted),
          })
          // The ticker takes this colour; every other text sets its own.
          .foreground(p.text)
          .padding(16)
          .frame(ui::FrameSize{220, 180, ui::Alignment::leading()})
          .background(shape.fill(selected ? p.badge : p.surface))
          .overlay(shape.stroke(selected ? p.accent : p.line, 1));
  return ui::Button(label, action).buttonStyle(ui::ButtonStyle::plain);
}

}  // namespace orvix
