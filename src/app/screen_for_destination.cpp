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

ui::View screenForDestination(const ContentView& root) {
  const std::string& walletAddress = root.connectedWallet.get();
  switch (root.selected.get()) {
    case Destination::Case::home:
      return HomeScreen{root.selected.binding(), root.marketIntent.binding(), root.darkMode.get(),
                        walletAddress};
    case Destination::Case::markets:
      return MarketsScreen{root.walletSheet.binding(), root.notice.binding(),
                           root.marketIntent.binding(), walletAddress};
    case Destination::Case::money:
      return MoneyScreen{root.notice.binding(), walletAddress};
    case Destination::Case::card:
      return CardScreen{root.notice.binding(), walletAddress};
    case Destination::Case::activity:
      return ActivityScreen{walletAddress};
    case Destination::Case::staking:
      return StakingScreen{root.walletSheet.binding(), root.notice.binding(), walletAddress};
    case Destination::Case::rewards:
      return RewardsScreen{root.walletSheet.binding(), root.notice.binding(), walletAddress};
  }
  std::abort();  // every destination has its screen above
}

}  // namespace orvix
