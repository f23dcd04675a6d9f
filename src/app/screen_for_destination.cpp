#include "app/screen_for_destination.h"

#include "design/screen.h"
#include "design/screen_title.h"
#include "screens/activity/activity_screen.h"
#include "screens/card/card_screen.h"
#include "screens/money/money_screen.h"

namespace orvix {

ui::View screenForDestination(const ScreenContext& context) {
  const AppServices& services = context.services;
  switch (context.destination) {
    case Destination::money:
      return MoneyScreen{context.p, context.notice, context.walletAddress, services.tracker};
    case Destination::card:
      return CardScreen{context.p, context.notice, context.walletAddress, services.tracker};
    case Destination::activity:
      return ActivityScreen{context.p, context.walletAddress, services.api};
    default:
      break;
  }
  // Screens that have not been built yet show their title only.
  return screen(ScreenTitle{std::string(context.destination.rawValue()), "", context.p});
}

}  // namespace orvix
