#include "legal/legal_sheet.h"

#include <string>

#include "design/palette.h"
#include "design/primary_button.h"
#include "design/secondary_button.h"
#include "legal/legal_link.h"
#include "legal/legal_notice_block.h"
#include "legal/legal_pack.h"
#include "platform/localization.h"
#include "platform/message_format.h"

namespace orvix {

using platform::tr;

namespace {

struct Notice {
  const char* title;
  const char* copy;
};

constexpr Notice notices[] = {
    {"Counsel-review draft",
     "This South African legal pack is not final legal approval. ORVIX is the placeholder "
     "contracting entity. Missing entity, licence, contact, fee and effective-date fields remain "
     "blocked for owner/counsel."},
    {"South Africa home jurisdiction",
     "South Africa is the intended home jurisdiction. Dubai/UAE is future-expansion review only. "
     "Do not rely on this app as a claim of FSCA, FSP, CASP, FIC or VARA authorisation."},
    {"Risk summary",
     "Digital-asset lending, borrowing, bridging, staking and wallet use carry high risk of loss. "
     "Crypto assets are not legal tender in South Africa, are not SARB-backed, and may be "
     "liquidated or lost."},
    {"Fees before confirmation",
     "The app must show network gas, protocol costs, third-party fees and any ORVIX interface fee "
     "before confirmation. Final ORVIX fee schedule is blocked for counsel/finance approval."},
    {"Privacy and keys",
     "Never share seed phrases, private keys or recovery material. Native analytics must stay "
     "privacy-safe and must not transmit wallet identifiers to third-party analytics without "
     "approval."},
};

}  // namespace

ui::View LegalSheet::body() const {
  const Palette& p = ui::environment<Palette>();
  std::vector<ui::View> header{
      ui::Image("info.circle.fill")
          .font(ui::Font::style(ui::TextStyle::title).weighted(ui::FontWeight::black))
          .foreground(p.accent),
      ui::VStack(
          ui::HorizontalAlignment::leading, 4,
          {ui::Text(tr("Legal and risk"))
               .font(ui::Font::style(ui::TextStyle::title2).weighted(ui::FontWeight::black))
               .foreground(p.text),
           // TRANSLATORS: %s is the legal pack's version name, shown as written.
           ui::Text(platform::formatted(tr("Version %s"), {legalVersion}))
               .font(ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::bold))
               .foreground(p.muted)}),
      ui::Spacer()};
  if (!required) {
    header.push_back(ui::Button(
        ui::Image("xmark")
            .font(ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
            .foreground(p.text),
        close));
  }

  std::vector<ui::View> content{ui::HStack(std::move(header))};
  for (const Notice& notice : notices) {
    content.push_back(LegalNoticeBlock{notice.title, notice.copy});
  }
  for (const LegalPage& page : legalPages()) {
    content.push_back(LegalLink{std::string(page.title), std::string(page.url)});
  }
  if (required) {
    content.push_back(PrimaryButton{tr("Acknowledge beta notice"), "checkmark.seal.fill", accept});
  } else {
    content.push_back(SecondaryButton{tr("Close"), std::nullopt, close});
  }

  return ui::ScrollView(
             ui::VStack(ui::HorizontalAlignment::leading, 14, std::move(content)).padding(20))
      .background(ui::Fill(p.bg).ignoresSafeArea());
}

}  // namespace orvix
