#include "app/screen_for_destination.h"

#include <cstdlib>

#include "screens/activity/activity_screen.h"
#include "screens/card/card_screen.h"
#include "screens/home/home_screen.h"
#include "screens/markets/markets_screen.h"
#include "screens/money/money_screen.h"
#include "screens/rewards/rewards_screen.h"
#include "screens/staking/staking_screen.h"

namespace orvix {

ui::View screenForDestination(const ScreenContext& context) {
  const AppServices& services = context.services;
  switch (context.destination) {
    case Destination::Case::home:
      return HomeScreen{context.selected, context.marketIntent,  context.p,
                        context.darkMode, context.walletAddress, services};
    case Destination::Case::markets:
      return MarketsScreen{context.p,
                           context.walletSheet,
                           context.notice,
                           context.marketIntent,
                           context.walletAddress,
                           services};
    case Destination::Case::money:
      return MoneyScreen{context.p, context.notice, context.walletAddress, services.tracker};
    case Destination::Case::card:
      return CardScreen{context.p, context.notice, context.walletAddress, services.tracker};
    case Destination::Case::activity:
      return ActivityScreen{context.p, context.walletAddress, services.api};
    case Destination::Case::staking:
      return StakingScreen{context.p, context.walletSheet, context.notice, context.walletAddress,
                           services};
    case Destination::Case::rewards:
      return RewardsScreen{context.p, context.walletSheet, context.notice, context.walletAddress,
                           services};
  }
  std::abort();  // every destination has its screen above
}

}  // namespace orvix
