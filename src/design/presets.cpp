#include "design/presets.h"

#include "design/palette.h"

namespace orvix {

ui::View Presets::body() const {
  const Palette& p = ui::environment<Palette>();
  if (values.empty()) return ui::View();
  const std::string current = selected.get();
  std::vector<ui::View> chips;
  chips.reserve(values.size());
  for (const std::string& value : values) {
    const bool chosen = value == current;
    // A default-style button: its label keeps the colour set here instead of taking the tint,
    // and only the text itself answers taps.
    chips.push_back(ui::Button(value, [selected = selected, value] { selected.set(value); })
                        .font(ui::Font::system(16, ui::FontWeight::black))
                        .foreground(chosen ? ui::Color::white() : p.text)
                        .frame(ui::FrameLimits{.maxWidth = ui::infinity})
                        .frame(ui::FrameSize{.height = 46})
                        .background(ui::RoundedRectangle(16, ui::CornerStyle::continuous)
                                        .fill(chosen ? p.accent : p.badge)));
  }
  return ui::HStack(ui::VerticalAlignment::center, 8, std::move(chips));
}

}  // namespace orvix
