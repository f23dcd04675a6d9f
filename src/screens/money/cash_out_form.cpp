#include "screens/money/cash_out_form.h"

#include "design/app_card.h"
#include "design/estimate.h"
#include "design/field.h"
#include "design/form_header.h"
#include "design/palette.h"
#include "design/presets.h"
#include "design/primary_button.h"
#include "legal/legal_inline_notice.h"
#include "legal/review_notice.h"
#include "platform/localization.h"
#include "services/app_services.h"

namespace orvix {

using platform::tr;

ui::View CashOutForm::body() const {
  const Palette& p = ui::environment<Palette>();
  const std::shared_ptr<const EventTracker>& tracker = ui::environment<AppServices>().tracker;
  return AppCard::holding({
      FormHeader{tr("Cash out"), tr("Move money from your wallet to your bank."), "arrow.down"},
      Field{tr("How much do you want to cash out?"), amount, InputKind::number},
      Presets{{"1000", "1500", "5000"}, amount},
      Estimate{tr("Bank receives"), tr("Local money")},
      Estimate{tr("Speed"), tr("Bank transfer after approval")},
      LegalInlineNotice{"payout"},
      ui::Text(tr("Bank details"))
          .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
          .foreground(p.text),
      Field{tr("Account holder"), name, InputKind::text},
      Field{tr("Mobile number"), phone, InputKind::phone},
      Field{tr("Account number"), account, InputKind::number},
      Field{tr("Bank routing code"), routing, InputKind::text},
      PrimaryButton{tr("Cash out"), "banknote.fill",
                    [form = *this, tracker] { form.submit(*tracker); }},
  });
}

void CashOutForm::submit(const EventTracker& tracker) const {
  tracker.trackMobile(walletAddress, "ramp_opened", std::nullopt, amount.get(), "cash_out_submit");
  notice.set(reviewNotice(tr("Review money out"), "payout",
                          tr("This iOS build captures money-out intent. The next build step is "
                             "wiring it to the approved provider API.")));
}

}  // namespace orvix
