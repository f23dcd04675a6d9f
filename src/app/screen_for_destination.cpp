#include "app/screen_for_destination.h"

#include "design/screen.h"
#include "design/screen_title.h"

namespace orvix {

ui::View screenForDestination(const ScreenContext& context) {
  // Screens that have not been built yet show their title only.
  return screen(ScreenTitle{std::string(context.destination.rawValue()), "", context.p});
}

}  // namespace orvix
