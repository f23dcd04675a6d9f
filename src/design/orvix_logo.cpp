#include "design/orvix_logo.h"

namespace orvix {
namespace {

constexpr ui::Color systemCyan = ui::Color::rgb(0.196, 0.678, 0.902);
constexpr ui::Color systemBlue = ui::Color::rgb(0.0, 0.478, 1.0);
constexpr ui::Color systemPurple = ui::Color::rgb(0.686, 0.322, 0.871);

// The radius is wider than half the bar, so each end is a full half-round, like a tall pill.
ui::View bar(ui::Color bottom) {
  return ui::RoundedRectangle(16, ui::CornerStyle::continuous)
      .fill(ui::LinearGradient{{systemCyan, bottom}, ui::UnitPoint::top(), ui::UnitPoint::bottom()})
      .frame(ui::FrameSize{22, 42});
}

}  // namespace

ui::View OrvixLogo::body() const {
  return ui::HStack(ui::VerticalAlignment::center, -14,
                    {bar(systemBlue), bar(systemPurple).offset(0, 6)})
      .accessibilityLabel("ORVIX");
}

}  // namespace orvix
