#include "app/screen_for_destination.h"

#include "design/screen.h"
#include "design/screen_title.h"
#include "screens/home/home_screen.h"
#include "screens/markets/markets_screen.h"
#include "screens/rewards/rewards_screen.h"
#include "screens/staking/staking_screen.h"

namespace orvix {

ui::View screenForDestination(const ScreenContext& context) {
  switch (context.destination) {
    case Destination::Case::home:
      return HomeScreen{context.selected, context.marketIntent,  context.p,
                        context.darkMode, context.walletAddress, context.services};
    case Destination::Case::markets:
      return MarketsScreen{context.p,
                           context.walletSheet,
                           context.notice,
                           context.marketIntent,
                           context.walletAddress,
                           context.services};
    case Destination::Case::staking:
      return StakingScreen{context.p, context.walletSheet, context.notice, context.walletAddress,
                           context.services};
    case Destination::Case::rewards:
      return RewardsScreen{context.p, context.walletSheet, context.notice, context.walletAddress,
                           context.services};
    default:
      break;
  }
  // Screens that have not been built yet show their title only.
  return screen(ScreenTitle{std::string(context.destination.rawValue()), "", context.p});
}

}  // namespace orvix
