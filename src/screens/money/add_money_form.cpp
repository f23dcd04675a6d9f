#include "screens/money/add_money_form.h"

#include "design/app_card.h"
#include "design/estimate.h"
#include "design/field.h"
#include "design/form_header.h"
#include "design/presets.h"
#include "design/primary_button.h"
#include "legal/legal_inline_notice.h"
#include "legal/review_notice.h"

namespace orvix {

ui::View AddMoneyForm::body() const {
  return AppCard::holding(
      p, {
             FormHeader{"Add money", "Pay from your bank and receive funds in your wallet.", "plus",
                        p},
             Field{"How much do you want to add?", amount, p, InputKind::number},
             Presets{{"1000", "2500", "5000"}, amount, p},
             Estimate{"Wallet receives", "Stable wallet funds", p},
             Estimate{"Speed", "Usually a few minutes", p},
             LegalInlineNotice{"payin", p},
             ui::Text("Your details")
                 .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
                 .foreground(p.text),
             Field{"Full name", name, p, InputKind::text},
             Field{"Email address", email, p, InputKind::email},
             Field{"Mobile number", phone, p, InputKind::phone},
             PrimaryButton{"Add money", "banknote.fill", p, [form = *this] { form.submit(); }},
         });
}

void AddMoneyForm::submit() const {
  tracker->trackMobile(walletAddress, "ramp_opened", std::nullopt, amount.get(),
                       "add_money_submit");
  notice.set(reviewNotice("Review money in", "payin",
                          "This iOS build captures money-in intent. The next build step is wiring "
                          "it to the approved provider API."));
}

}  // namespace orvix
