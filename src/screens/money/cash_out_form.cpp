#include "screens/money/cash_out_form.h"

#include "design/app_card.h"
#include "design/estimate.h"
#include "design/field.h"
#include "design/form_header.h"
#include "design/presets.h"
#include "design/primary_button.h"
#include "legal/legal_inline_notice.h"
#include "legal/review_notice.h"

namespace orvix {

ui::View CashOutForm::body() const {
  return AppCard::holding(
      p, {
             FormHeader{"Cash out", "Move money from your wallet to your bank.", "arrow.down", p},
             Field{"How much do you want to cash out?", amount, p, InputKind::number},
             Presets{{"1000", "1500", "5000"}, amount, p},
             Estimate{"Bank receives", "Local money", p},
             Estimate{"Speed", "Bank transfer after approval", p},
             LegalInlineNotice{"payout", p},
             ui::Text("Bank details")
                 .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
                 .foreground(p.text),
             Field{"Account holder", name, p, InputKind::text},
             Field{"Mobile number", phone, p, InputKind::phone},
             Field{"Account number", account, p, InputKind::number},
             Field{"Bank routing code", routing, p, InputKind::text},
             PrimaryButton{"Cash out", "banknote.fill", p, [form = *this] { form.submit(); }},
         });
}

void CashOutForm::submit() const {
  tracker->trackMobile(walletAddress, "ramp_opened", std::nullopt, amount.get(), "cash_out_submit");
  notice.set(reviewNotice("Review money out", "payout",
                          "This iOS build captures money-out intent. The next build step is "
                          "wiring it to the approved provider API."));
}

}  // namespace orvix
