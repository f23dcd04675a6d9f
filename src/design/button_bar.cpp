#include "design/button_bar.h"

namespace orvix {

ui::View buttonBar(ui::View content) {
  return content.lineLimit(2)
      .frame(ui::FrameLimits{.maxWidth = ui::infinity})
      .frame(ui::FrameSize{.height = buttonBarHeight});
}

}  // namespace orvix
