#include "screens/card/orvix_visa_card.h"

#include "design/palette.h"
#include "platform/localization.h"

namespace orvix {

using platform::tr;

namespace {

constexpr double cardHeight = 212;
constexpr double cardCornerRadius = 30;
// Secondary texts on the card: white, partly see-through so the body shows.
constexpr ui::Color dimmedWhite = ui::Color::white().opacity(0.62);

ui::View cardText(const std::string& text, double size, ui::FontWeight weight, ui::Color color) {
  return ui::Text(text).font(ui::Font::system(size, weight)).foreground(color);
}

// A small caption over its value, as the card's lower rows show them.
ui::View labelled(ui::HorizontalAlignment alignment, const std::string& label, const char* value,
                  double valueSize) {
  return ui::VStack(alignment, 4,
                    {cardText(label, 12, ui::FontWeight::bold, dimmedWhite),
                     cardText(value, valueSize, ui::FontWeight::black, ui::Color::white())});
}

ui::View cardContent() {
  const ui::View topRow = ui::HStack(
      ui::VerticalAlignment::top, std::nullopt,
      {
          ui::VStack(
              ui::HorizontalAlignment::leading, 8,
              {cardText("ORVIX", 26, ui::FontWeight::black, ui::Color::white()),
               cardText(tr("SELF-CUSTODY VISA ACCESS"), 11, ui::FontWeight::black, dimmedWhite)}),
          ui::Spacer(),
          cardText("VISA", 24, ui::FontWeight::black, ui::Color::white()),
      });
  const ui::View middleRow = ui::HStack(
      ui::VerticalAlignment::center, 12,
      {CardChip{},
       labelled(ui::HorizontalAlignment::leading, tr("Connected wallet"), "**** 8042", 22)});
  const ui::View bottomRow = ui::HStack(
      ui::VerticalAlignment::bottom, std::nullopt,
      {
          labelled(ui::HorizontalAlignment::leading, tr("Daily spend limit"), "$1,000", 18),
          ui::Spacer(),
          labelled(ui::HorizontalAlignment::trailing, tr("Network"), "BlockDAG", 17),
      });
  return ui::VStack(ui::HorizontalAlignment::leading, 0,
                    {topRow, ui::Spacer(), middleRow, ui::Spacer(), bottomRow})
      .padding(20);
}

}  // namespace

ui::View OrvixVisaCard::body() const {
  const Palette& p = ui::environment<Palette>();
  const auto shape = ui::RoundedRectangle(cardCornerRadius, ui::CornerStyle::continuous);
  const ui::LinearGradient bodyGradient{
      {ui::Color::rgb(0.03, 0.18, 0.22), ui::Color::rgb(0.05, 0.35, 0.25),
       ui::Color::rgb(0.10, 0.12, 0.28)},
      ui::UnitPoint::topLeading(),
      ui::UnitPoint::bottomTrailing()};
  const ui::LinearGradient rimGradient{
      {ui::Color::white().opacity(0.32), ui::Color::white().opacity(0.05), p.accent.opacity(0.45)},
      ui::UnitPoint::topLeading(),
      ui::UnitPoint::bottomTrailing()};
  return ui::ZStack({shape.fill(bodyGradient), shape.stroke(rimGradient, 1), cardContent()})
      .frame(ui::FrameSize{.height = cardHeight})
      .shadow(p.accent.opacity(0.22), 24, 0, 18);
}

ui::View CardChip::body() const {
  const ui::View groove =
      ui::Rectangle().fill(ui::Color::black().opacity(0.18)).frame(ui::FrameSize{1, 36});
  return ui::ZStack({
                        ui::RoundedRectangle(8, ui::CornerStyle::continuous)
                            .fill(ui::LinearGradient{{ui::Color::rgb(0.92, 0.76, 0.42),
                                                      ui::Color::rgb(0.70, 0.48, 0.18)},
                                                     ui::UnitPoint::topLeading(),
                                                     ui::UnitPoint::bottomTrailing()}),
                        ui::RoundedRectangle(3, ui::CornerStyle::continuous)
                            .stroke(ui::Color::black().opacity(0.28), 1)
                            .frame(ui::FrameSize{26, 20}),
                        ui::HStack(ui::VerticalAlignment::center, 10, {groove, groove}),
                    })
      .frame(ui::FrameSize{48, 36});
}

}  // namespace orvix
