#include "design/screen.h"

namespace orvix {

ui::View Screen::body(ui::View content) const {
  return ui::ScrollView(
      ui::VStack(ui::HorizontalAlignment::leading, 8, {std::move(content)})
          .padding(ui::EdgeInsets{.top = 0, .leading = 16, .bottom = 24, .trailing = 16}),
      ui::Axis::vertical);
}

ui::View screen(ui::View content) {
  return Screen{}.body(std::move(content));
}

}  // namespace orvix
