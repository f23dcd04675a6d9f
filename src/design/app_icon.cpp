#include "design/app_icon.h"

#include "design/orvix_logo.h"

namespace orvix {

ui::View AppIcon::body() const {
  // The mark lays out 30 x 42 and its lowered bar spills 6 points below: lifting it by half the
  // spill centres the ink, not the layout box.
  return ui::View(OrvixLogo()).offset(0, -3).frame(ui::FrameSize{side, side});
}

}  // namespace orvix
