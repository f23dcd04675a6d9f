#include "screens/money/money_screen.h"

#include "design/app_card.h"
#include "design/palette.h"
#include "design/screen.h"
#include "design/screen_title.h"
#include "platform/localization.h"
#include "screens/money/add_money_form.h"
#include "screens/money/cash_out_form.h"
#include "services/app_services.h"

namespace orvix {

using platform::tr;

namespace {

// The card that says which way the money goes, under the switch.
ui::View summaryCard(const Palette& p, bool moneyIn) {
  return AppCard{ui::HStack({
      ui::Image(moneyIn ? "wallet.pass.fill" : "building.columns.fill")
          .font(ui::Font::system(24, ui::FontWeight::black))
          .foreground(p.accent)
          .frame(ui::FrameSize{48, 48})
          .background(ui::RoundedRectangle(16, ui::CornerStyle::continuous).fill(p.goodSoft)),
      ui::VStack(ui::HorizontalAlignment::leading, 4,
                 {
                     ui::Text(moneyIn ? tr("Money in") : tr("Money out"))
                         .font(ui::Font::system(21, ui::FontWeight::black))
                         .foreground(p.text),
                     ui::Text(moneyIn ? tr("Add from your bank to your wallet.")
                                      : tr("Cash out from your wallet to your bank."))
                         .font(ui::Font::system(16, ui::FontWeight::bold))
                         .foreground(p.muted),
                 }),
      ui::Spacer(),
      ui::Text(tr("Bank"))
          .font(ui::Font::style(ui::TextStyle::caption).weighted(ui::FontWeight::black))
          .foreground(p.text)
          .padding(ui::EdgeInsets{.top = 8, .leading = 14, .bottom = 8, .trailing = 14})
          .background(ui::Capsule().fill(p.badge)),
  })};
}

}  // namespace

const char* rampStatus(bool moneyIn) {
  return moneyIn ? "add_money" : "cash_out";
}

ui::View MoneyScreen::body() const {
  const Palette& p = ui::environment<Palette>();
  const std::shared_ptr<const EventTracker>& tracker = ui::environment<AppServices>().tracker;
  const bool in = moneyIn.get();
  const ui::Binding<bool> stored = moneyIn.binding();
  // The switch reports a change of direction as it makes it; choosing the segment that is
  // already selected is no change.
  const ui::Binding<bool> direction(
      [stored] { return stored.get(); },
      [stored, tracker = tracker, wallet = walletAddress](bool value) {
        if (value == stored.get()) return;
        stored.set(value);
        tracker->trackMobile(wallet, "ramp_opened", std::nullopt, std::nullopt, rampStatus(value));
      });

  const ui::View form =
      in ? ui::View(AddMoneyForm{addAmount.binding(), name.binding(), email.binding(),
                                 phone.binding(), notice, walletAddress})
         : ui::View(CashOutForm{cashOutAmount.binding(), name.binding(), phone.binding(),
                                account.binding(), routing.binding(), notice, walletAddress});

  return screen(ui::VStack(ui::HorizontalAlignment::leading, 14,
                           {
                               ScreenTitle{tr("Money"), tr("Add money or cash out to your bank.")},
                               ui::SegmentedPicker<bool>(
                                   direction, {{tr("Add money"), true}, {tr("Cash out"), false}}),
                               summaryCard(p, in),
                               form,
                           }))
      .onAppear([stored, tracker = tracker, wallet = walletAddress] {
        tracker->trackMobile(wallet, "ramp_opened", std::nullopt, std::nullopt,
                             rampStatus(stored.get()));
      });
}

}  // namespace orvix
