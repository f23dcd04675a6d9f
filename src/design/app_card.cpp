#include "design/app_card.h"

#include "design/palette.h"

namespace orvix {
namespace {

constexpr double spacing = 12;
constexpr double cornerRadius = 20;

}  // namespace

AppCard AppCard::holding(std::vector<ui::View> elements) {
  return {ui::VStack(ui::HorizontalAlignment::leading, spacing, std::move(elements))};
}

ui::View AppCard::body() const {
  const Palette& p = ui::environment<Palette>();
  const auto shape = ui::RoundedRectangle(cornerRadius, ui::CornerStyle::continuous);
  return ui::VStack(ui::HorizontalAlignment::leading, spacing, {content})
      .padding(12)
      .frame(ui::FrameLimits{.maxWidth = ui::infinity, .alignment = ui::Alignment::leading()})
      .background(shape.fill(p.surface))
      .overlay(shape.stroke(p.line, 1));
}

}  // namespace orvix
