#include "app/content_view.h"

#include <cstdlib>

#include "screens/activity/activity_screen.h"
#include "screens/card/card_screen.h"
#include "screens/home/home_screen.h"
#include "screens/markets/markets_screen.h"
#include "screens/money/money_screen.h"
#include "screens/rewards/rewards_screen.h"
#include "screens/staking/staking_screen.h"

namespace orvix {

// The palette and the services reach the screen through the environment that the root sets.
ui::View ContentView::selectedScreen() const {
  const std::string& walletAddress = connectedWallet.get();
  switch (selected.get()) {
    case Destination::Case::home:
      return HomeScreen{selected.binding(), marketIntent.binding(), darkMode.get(), walletAddress};
    case Destination::Case::markets:
      return MarketsScreen{walletSheet.binding(), notice.binding(), marketIntent.binding(),
                           walletAddress};
    case Destination::Case::money:
      return MoneyScreen{notice.binding(), walletAddress};
    case Destination::Case::card:
      return CardScreen{notice.binding(), walletAddress};
    case Destination::Case::activity:
      return ActivityScreen{walletAddress};
    case Destination::Case::staking:
      return StakingScreen{walletSheet.binding(), notice.binding(), walletAddress};
    case Destination::Case::rewards:
      return RewardsScreen{walletSheet.binding(), notice.binding(), walletAddress};
  }
  std::abort();  // every destination has its screen above
}

}  // namespace orvix
