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
#include "services/app_services.h"

namespace orvix {

ui::View CashOutForm::body() const {
  const Palette& p = ui::environment<Palette>();
  const std::shared_ptr<const EventTracker>& tracker = ui::environment<AppServices>().tracker;
  return AppCard::holding({
      FormHeader{"Cash out", "Move money from your wallet to your bank.", "arrow.down"},
      Field{"How much do you want to cash out?", amount, InputKind::number},
      Presets{{"1000", "1500", "5000"}, amount},
      Estimate{"Bank receives", "Local money"},
      Estimate{"Speed", "Bank transfer after approval"},
      LegalInlineNotice{"payout"},
      ui::Text("Bank details")
          .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
          .foreground(p.text),
      Field{"Account holder", name, InputKind::text},
      Field{"Mobile number", phone, InputKind::phone},
      Field{"Account number", account, InputKind::number},
      Field{"Bank routing code", routing, InputKind::text},
      PrimaryButton{"Cash out", "banknote.fill",
                    [form = *this, tracker] { form.submit(*tracker); }},
  });
}

void CashOutForm::submit(const EventTracker& tracker) const {
  tracker.trackMobile(walletAddress, "ramp_opened", std::nullopt, amount.get(), "cash_out_submit");
  notice.set(reviewNotice("Review money out", "payout",
                          "This iOS build captures money-out intent. The next build step is "
                          "wiring it to the approved provider API."));
}

}  // namespace orvix
