#include "screens/wallet/wallet_connect_sheet.h"

#include "design/app_card.h"
#include "design/palette.h"
#include "platform/localization.h"

namespace orvix {

using platform::tr;

ui::View WalletConnectSheet::body() const {
  const Palette palette = ui::environment<Palette>();
  // `dismiss` comes from the presentation the sheet is shown in.
  return ui::EnvironmentReader([palette](const ui::Environment& environment) {
    const auto dismiss = environment.dismiss;
    return ui::VStack(
               ui::HorizontalAlignment::leading, 18,
               {ui::HStack(
                    {ui::Text(tr("Connect wallet"))
                         .font(ui::Font::style(ui::TextStyle::title2)
                                   .weighted(ui::FontWeight::black)),
                     ui::Spacer(),
                     ui::Button(ui::Image("xmark").font(ui::Font::style(ui::TextStyle::headline)
                                                            .weighted(ui::FontWeight::black)),
                                [dismiss] {
                                  if (dismiss) dismiss();
                                })
                         .accessibilityLabel(platform::localized("Close"))})
                    .foreground(palette.text),
                // The copy has no line limit: where the medium height is short of room (a
                // 320 x 568 window) the card keeps every line and the stack overflows into its
                // padding, rather than cutting the one statement the sheet exists to make.
                ui::View(
                    AppCard::holding(
                        {ui::Text(tr("Native wallet signing is pending"))
                             .font(ui::Font::style(ui::TextStyle::headline)
                                       .weighted(ui::FontWeight::black))
                             .foreground(palette.text),
                         ui::Text(
                             tr("The iOS app must be wired to the approved Reown/AppKit or "
                                "WalletConnect iOS SDK before it can connect wallets or sign "
                                "transactions. No test wallet address is stored or simulated."))
                             .font(ui::Font::style(ui::TextStyle::subheadline)
                                       .weighted(ui::FontWeight::bold))
                             .foreground(palette.muted)}))
                    .fixedSize(ui::Axis::vertical),
                ui::Spacer()})
        .padding(22)
        .background(ui::Fill(palette.bg).ignoresSafeArea());
  });
}

}  // namespace orvix
