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
#include "services/app_services.h"

namespace orvix {

ui::View AddMoneyForm::body() const {
  const Palette& p = ui::environment<Palette>();
  const std::shared_ptr<const EventTracker>& tracker = ui::environment<AppServices>().tracker;
  return AppCard::holding({
      FormHeader{"Add money", "Pay from your bank and receive funds in your wallet.", "plus"},
      Field{"How much do you want to add?", amount, InputKind::number},
      Presets{{"1000", "2500", "5000"}, amount},
      Estimate{"Wallet receives", "Stable wallet funds"},
      Estimate{"Speed", "Usually a few minutes"},
      LegalInlineNotice{"payin"},
      ui::Text("Your details")
          .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
          .foreground(p.text),
      Field{"Full name", name, InputKind::text},
      Field{"Email address", email, InputKind::email},
      Field{"Mobile number", phone, InputKind::phone},
      PrimaryButton{"Add money", "banknote.fill",
                    [form = *this, tracker] { form.submit(*tracker); }},
  });
}

void AddMoneyForm::submit(const EventTracker& tracker) const {
  tracker.trackMobile(walletAddress, "ramp_opened", std::nullopt, amount.get(), "add_money_submit");
  notice.set(reviewNotice("Review money in", "payin",
                          "This iOS build captures money-in intent. The next build step is wiring "
                          "it to the approved provider API."));
}

}  // namespace orvix
