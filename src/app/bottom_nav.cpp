#include "app/bottom_nav.h"

#include <string>

#include "design/palette.h"

namespace orvix {
namespace {

// The bar's icons and labels keep their sizes whatever the reader's text size, as the phone
// platform's tab bars do: five labels side by side have no room to grow, and would break
// mid-word. (The title 3 and caption sizes of the text styles.)
constexpr double tabIconSize = 20;
constexpr double tabLabelSize = 12;

}  // namespace

ui::View BottomNav::body() const {
  // The bar is dark in both appearances, so its labels take the dark palette's text colours
  // whatever the appearance: the light ones would sit dark on dark.
  const Palette onBar = palette(true);
  const Destination current = selected.get();
  std::vector<ui::View> tabs;
  for (const Destination destination : Destination::allCases()) {
    if (!destination.inBottomNav()) continue;
    const bool isSelected = destination == current;
    ui::View label =
        ui::VStack(ui::HorizontalAlignment::center, 5,
                   {ui::Image(std::string(destination.tabIcon()))
                        .font(ui::Font::system(tabIconSize, ui::FontWeight::bold))
                        .frame(ui::FrameSize{std::nullopt, 26}),
                    ui::Text(destination.title())
                        .font(ui::Font::system(tabLabelSize, ui::FontWeight::bold))})
            .foreground(isSelected ? onBar.text : onBar.muted)
            .frame(ui::FrameLimits{.maxWidth = ui::infinity})
            .padding(ui::Edge::vertical, 8)
            .background(ui::Capsule().fill(isSelected ? bottomNavSelectedTab : ui::Color::clear()));
    tabs.push_back(ui::Button(std::move(label),
                              [binding = selected, destination] { binding.set(destination); })
                       .buttonStyle(ui::ButtonStyle::plain)
                       .accessibility({.role = ui::AccessibilityRole::tab, .selected = isSelected})
                       .id(std::string(destination.id())));
  }
  return ui::HStack(std::move(tabs))
      .accessibility({.role = ui::AccessibilityRole::tabList})
      .padding(ui::EdgeInsets{8, 8, 18, 8})
      .background(ui::Fill(bottomNavBackground).ignoresSafeArea());
}

}  // namespace orvix
