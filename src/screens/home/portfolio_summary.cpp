#include "screens/home/portfolio_summary.h"

#include "design/app_card.h"
#include "design/metric.h"
#include "design/palette.h"
#include "design/pill.h"
#include "platform/localization.h"

namespace orvix {

using platform::tr;

ui::View PortfolioSummary::body() const {
  const Palette& p = ui::environment<Palette>();
  const ui::Font secondary =
      ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::bold);
  return AppCard::holding({
      ui::HStack({
          ui::VStack(ui::HorizontalAlignment::leading, 4,
                     {
                         ui::Text(tr("Portfolio")).font(secondary).foreground(p.muted),
                         ui::Text(tr("Live data pending"))
                             .font(ui::Font::system(23, ui::FontWeight::black))
                             .foreground(p.text),
                     }),
          ui::Spacer(),
          Pill{tr("API pending")},
      }),
      ui::Text(tr("Live balances, borrowing capacity, health factor, and liquidation risk "
                  "require the Tarnel mobile portfolio API."))
          .font(secondary)
          .foreground(p.muted),
      ui::HStack(ui::VerticalAlignment::center, 6,
                 {
                     Metric{tr("Supplied"), "--"},
                     Metric{tr("Borrowed"), "--"},
                     Metric{tr("Health"), "--"},
                 }),
  });
}

}  // namespace orvix
