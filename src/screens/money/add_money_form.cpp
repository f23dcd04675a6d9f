#include "screens/money/add_money_form.h"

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

ui::View AddMoneyForm::body() const {
  const Palette& p = ui::environment<Palette>();
  const std::shared_ptr<const EventTracker>& tracker = ui::environment<AppServices>().tracker;
  return AppCard::holding({
      FormHeader{tr("Add money"), tr("Pay from your bank and receive funds in your wallet."),
                 "plus"},
      Field{tr("How much do you want to add?"), amount, InputKind::number},
      Presets{{"1000", "2500", "5000"}, amount},
      Estimate{tr("Wallet receives"), tr("Stable wallet funds")},
      Estimate{tr("Speed"), tr("Usually a few minutes")},
      LegalInlineNotice{"payin"},
      ui::Text(tr("Your details"))
          .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
          .foreground(p.text),
      Field{tr("Full name"), name, InputKind::text},
      Field{tr("Email address"), email, InputKind::email},
      Field{tr("Mobile number"), phone, InputKind::phone},
      PrimaryButton{tr("Add money"), "banknote.fill",
                    [form = *this, tracker] { form.submit(*tracker); }},
  });
}

void AddMoneyForm::submit(const EventTracker& tracker) const {
  tracker.trackMobile(walletAddress, "ramp_opened", std::nullopt, amount.get(), "add_money_submit");
  notice.set(
      reviewNotice(tr("Review money in"), "payin",
                   tr("This iOS build captures money-in intent. The next build step is wiring "
                      "it to the approved provider API.")));
}

}  // namespace orvix
