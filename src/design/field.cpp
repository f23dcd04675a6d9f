#include "design/field.h"

#include "design/keyboard_input.h"
#include "design/palette.h"

namespace orvix {

ui::View Field::body() const {
  const Palette& p = ui::environment<Palette>();
  const auto shape = ui::RoundedRectangle(18, ui::CornerStyle::continuous);
  return keyboardInput(ui::TextField(label, text), keyboard)
      .font(ui::Font::system(17, ui::FontWeight::semibold))
      .foreground(p.text)
      .padding()
      .frame(ui::FrameSize{.height = 54})
      .background(shape.fill(p.surface))
      .overlay(shape.stroke(p.muted, 1));
}

}  // namespace orvix
