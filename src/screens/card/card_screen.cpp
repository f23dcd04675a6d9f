#include "screens/card/card_screen.h"

#include "design/app_card.h"
#include "design/field.h"
#include "design/form_header.h"
#include "design/metric.h"
#include "design/primary_button.h"
#include "design/screen.h"
#include "design/screen_title.h"
#include "legal/legal_inline_notice.h"
#include "legal/review_notice.h"
#include "platform/localization.h"
#include "screens/card/orvix_visa_card.h"
#include "services/app_services.h"

namespace orvix {

using platform::tr;

ui::View CardScreen::body() const {
  const std::shared_ptr<const EventTracker>& tracker = ui::environment<AppServices>().tracker;
  const auto joinWaitlist = [notice = notice, tracker = tracker, wallet = walletAddress] {
    tracker->trackMobile(wallet, "card_opened", std::nullopt, std::nullopt, "waitlist_submit");
    notice.set(
        reviewNotice(tr("Review card waitlist"), "card",
                     tr("This iOS build captures the card waitlist form. Card issue remains "
                        "blocked until issuer/programme terms, KYC, supported territories and "
                        "fees are approved.")));
  };

  // A screen reader reads the artwork as one picture, not as the words printed on it.
  const ui::View artwork = ui::View(OrvixVisaCard{})
                               .accessibility({.label = tr("ORVIX Visa card artwork"),
                                               .role = ui::AccessibilityRole::image});

  return screen(ui::VStack(
                    ui::HorizontalAlignment::leading, 14,
                    {
                        ScreenTitle{tr("Card"), tr("Reserve ORVIX Visa access.")},
                        artwork,
                        AppCard{ui::HStack({
                            Metric{tr("Card type"), tr("Virtual")},
                            Metric{tr("Spend"), tr("Wallet")},
                            Metric{tr("Status"), tr("Beta")},
                        })},
                        AppCard::holding({
                            FormHeader{tr("Join waitlist"),
                                       tr("We will use this for card updates."), "creditcard.fill"},
                            LegalInlineNotice{"card"},
                            Field{tr("Name"), name.binding(), InputKind::text},
                            Field{tr("Email"), email.binding(), InputKind::email},
                            Field{tr("Phone"), phone.binding(), InputKind::phone},
                            PrimaryButton{tr("Join waitlist"), "creditcard.fill", joinWaitlist},
                        }),
                    }))
      .onAppear([tracker = tracker, wallet = walletAddress] {
        tracker->trackMobile(wallet, "card_opened", std::nullopt, std::nullopt, "screen");
      });
}

}  // namespace orvix
