#include "app/header.h"

#include "design/orvix_logo.h"
#include "design/palette.h"
#include "platform/localization.h"

namespace orvix {
namespace {

// The icon says what the button does; `traits` say it to assistive technology.
ui::View iconButton(const char* icon, const Palette& p, std::function<void()> action,
                    ui::AccessibilityTraits traits) {
  return ui::Button(ui::Image(icon)
                        .font(ui::Font::style(ui::TextStyle::title2).weighted(ui::FontWeight::bold))
                        .foreground(p.text)
                        .frame(ui::FrameSize{42, 42}),
                    std::move(action))
      .accessibility(std::move(traits));
}

}  // namespace

ui::View Header::body() const {
  const Palette& p = ui::environment<Palette>();
  // The address itself never appears here: only whether there is one.
  const std::string title =
      connectedWallet.empty() ? platform::tr("Connect") : platform::tr("Wallet");
  return ui::HStack(
             {ui::View(OrvixLogo{}).frame(ui::FrameSize{46, 48}), ui::Spacer(),
              iconButton("info.circle.fill", p, [legal = legalSheet] { legal.set(true); },
                         {.label = platform::localized("Legal and risk")}),
              // Read as the appearance shown, checked while it is the dark one.
              iconButton(darkMode.get() ? "sun.max.fill" : "moon.fill", p,
                         [dark = darkMode] { dark.set(!dark.get()); },
                         {.label = darkMode.get() ? platform::localized("Dark appearance")
                                                  : platform::localized("Light appearance"),
                          .role = ui::AccessibilityRole::toggle,
                          .checked = darkMode.get()}),
              ui::Button(
                  ui::Label(title, "wallet.pass.fill")
                      .font(
                          ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
                      .foreground(ui::Color::white())
                      .padding(ui::Edge::horizontal, 20)
                      .frame(ui::FrameSize{std::nullopt, 52})
                      .background(
                          ui::RoundedRectangle(18, ui::CornerStyle::continuous).fill(p.accent)),
                  [wallet = walletSheet] { wallet.set(true); })})
      .padding(ui::EdgeInsets{4, 18, 6, 18});
}

}  // namespace orvix
