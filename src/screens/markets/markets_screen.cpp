#include "screens/markets/markets_screen.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "design/app_card.h"
#include "design/metric.h"
#include "design/palette.h"
#include "design/pill.h"
#include "design/primary_button.h"
#include "design/screen.h"
#include "design/secondary_button.h"
#include "legal/legal_pack.h"
#include "platform/localization.h"
#include "platform/message_format.h"
#include "screens/markets/market_card.h"
#include "services/app_services.h"

namespace orvix {

using platform::tr;

using platform::formatted;

namespace {

// The intent is one of the app's own capitalised words ("Supply", "Borrow"), so ASCII is enough;
// the C library's tolower would also depend on the process locale.
std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

// What one lending intent does, in its fixed order: the intent to set (if any), the event, the
// notice, the wallet sheet.
struct LendingIntent {
  std::optional<std::string> setsIntent;
  std::string eventType;
  // The event's status, read when the button is tapped from the intent then current.
  std::function<std::optional<std::string>(const std::string& intent)> status;
  std::string noticeKind;
};

}  // namespace

ui::View MarketsScreen::body() const {
  const Palette& p = ui::environment<Palette>();
  const AppServices& services = ui::environment<AppServices>();
  const Market current = selected.get();
  const Market& featured = featuredMarket(markets());

  const auto run = [symbol = current.symbol(), walletSheet = walletSheet, notice = notice,
                    marketIntent = marketIntent, walletAddress = walletAddress,
                    tracker = services.tracker](const LendingIntent& intent) {
    return [=] {
      if (intent.setsIntent) marketIntent.set(*intent.setsIntent);
      tracker->trackMobile(walletAddress, intent.eventType, symbol, std::nullopt,
                           intent.status(marketIntent.get()));
      notice.set(legalNotice(intent.noticeKind));
      walletSheet.set(true);
    };
  };
  const auto fixed = [](std::optional<std::string> status) {
    return [status](const std::string&) { return status; };
  };
  const auto supply = run({"Supply", "supply_started", fixed("markets"), "supply"});
  const auto borrow = run({"Borrow", "borrow_started", fixed("markets"), "borrow"});
  const auto approve =
      run({std::nullopt, "approval_started",
           [](const std::string& intent) { return lowerCased(intent); }, "approve"});
  const auto repay = run({std::nullopt, "repay_started", fixed(std::nullopt), "repay"});
  const auto withdraw = run({std::nullopt, "withdraw_started", fixed(std::nullopt), "withdraw"});

  const ui::Font secondary =
      ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::bold);

  const ui::View featuredCard = AppCard::holding({
      ui::HStack(ui::VerticalAlignment::top, std::nullopt,
                 {
                     ui::VStack(ui::HorizontalAlignment::leading, 6,
                                {
                                    ui::Text(tr("Market APY"))
                                        .font(ui::Font::system(17, ui::FontWeight::black))
                                        .foreground(p.muted),
                                    // One line: beside a pill grown with the text
                                    // size, a word this large would break mid-word.
                                    ui::Text(featured.supplyApy())
                                        .font(ui::Font::system(42, ui::FontWeight::black))
                                        .foreground(p.text)
                                        .lineLimit(1),
                                    // TRANSLATORS: %s is a market's ticker, such as USDT.
                                    ui::Text(formatted(tr("%s supply market"), {featured.symbol()}))
                                        .font(ui::Font::system(17, ui::FontWeight::bold))
                                        .foreground(p.muted),
                                }),
                     ui::Spacer(),
                     Pill{tr("API pending")},
                 }),
      ui::HStack(ui::VerticalAlignment::center, 8,
                 {
                     Metric{tr("Liquidity"), featured.liquidity()},
                     Metric{tr("Borrow APR"), featured.borrowApr()},
                     Metric{tr("Price"), featured.price()},
                 }),
  });

  std::vector<ui::View> cards;
  cards.reserve(markets().size());
  for (const Market& market : markets()) {
    cards.push_back(
        ui::View(MarketCard{market, market.symbol() == current.symbol(),
                            [selected = selected.binding(), market] { selected.set(market); }})
            .id(market.id()));
  }

  const ui::View positionCard = AppCard::holding({
      ui::HStack({
          ui::VStack(ui::HorizontalAlignment::leading, 3,
                     {
                         // TRANSLATORS: %s is a market's ticker, such as USDT.
                         ui::Text(formatted(tr("%s position"), {current.symbol()}))
                             .font(ui::Font::style(ui::TextStyle::headline)
                                       .weighted(ui::FontWeight::black))
                             .foreground(p.text),
                         // TRANSLATORS: %s is the translated "Supply" or "Borrow".
                         ui::Text(formatted(tr("%s intent selected"),
                                            {platform::localized(marketIntent.get())}))
                             .font(secondary)
                             .foreground(p.muted),
                     }),
          ui::Spacer(),
          Pill{tr("Wallet signed")},
      }),
      SecondaryButton{tr("Approve"), "checkmark.seal.fill", approve},
      ui::HStack(ui::VerticalAlignment::center, 8,
                 {
                     SecondaryButton{tr("Repay"), "arrow.up", repay},
                     SecondaryButton{tr("Withdraw"), "minus", withdraw},
                 }),
  });

  return screen(
      ui::VStack(ui::HorizontalAlignment::leading, 14,
                 {
                     ui::HStack(ui::VerticalAlignment::center, 8,
                                {
                                    PrimaryButton{tr("Supply"), "arrow.up", supply},
                                    SecondaryButton{tr("Borrow"), "arrow.down", borrow},
                                }),
                     featuredCard,
                     ui::Text(tr("Markets - live API pending"))
                         .font(ui::Font::system(22, ui::FontWeight::black))
                         .foreground(p.text),
                     ui::ScrollView(ui::HStack(ui::VerticalAlignment::center, 10, std::move(cards)),
                                    ui::Axis::horizontal, ui::ScrollIndicators::hidden),
                     positionCard,
                 }));
}

}  // namespace orvix
