#include "screens/activity/activity_row.h"

#include "design/app_card.h"
#include "design/palette.h"

namespace orvix {
namespace {

// The texts come from the server: however long, a row stays a row, ending its text with "…".
constexpr int rowTitleLines = 2;
constexpr int rowDetailLines = 3;

}  // namespace

ui::View ActivityRow::body() const {
  const Palette& p = ui::environment<Palette>();
  return AppCard{ui::HStack(
      ui::VerticalAlignment::center, 12,
      {
          ui::Image(icon)
              .font(ui::Font::style(ui::TextStyle::title3).weighted(ui::FontWeight::black))
              .foreground(p.accent),
          ui::VStack(
              ui::HorizontalAlignment::leading, 4,
              {
                  ui::Text(title)
                      .font(
                          ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black))
                      .foreground(p.text)
                      .lineLimit(rowTitleLines),
                  ui::Text(detail)
                      .font(ui::Font::style(ui::TextStyle::subheadline)
                                .weighted(ui::FontWeight::bold))
                      .foreground(p.muted)
                      .lineLimit(rowDetailLines),
              }),
      })};
}

}  // namespace orvix
