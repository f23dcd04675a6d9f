#include "screens/home/home_screen.h"

#include <array>
#include <optional>
#include <vector>

#include "design/action_tone.h"
#include "design/palette.h"
#include "design/screen.h"
#include "platform/localization.h"
#include "screens/home/action_tile.h"
#include "screens/home/portfolio_summary.h"
#include "services/app_services.h"

namespace orvix {

using platform::tr;
using platform::trLater;

namespace {

struct TileSpec {
  const char* title;
  const char* subtitle;
  const char* icon;
  const char* tone;       // the tone kind passed to actionTone, exactly as written here
  const char* eventType;  // reported with the status "home"
  Destination destination;
  const char* intent;  // the lending intent written before Markets opens; null leaves it
};

// Read left to right, three rows of two.
constexpr std::array<TileSpec, 6> tiles{{
    {trLater("Supply"), trLater("Earn from collateral"), "arrow.up", "supply", "supply_started",
     Destination::markets, "Supply"},
    {trLater("Borrow"), trLater("Use credit line"), "arrow.down", "borrow", "borrow_started",
     Destination::markets, "Borrow"},
    {trLater("Money"), trLater("Add or withdraw"), "banknote.fill", "money", "ramp_opened",
     Destination::money, nullptr},
    {trLater("Card"), trLater("Visa access"), "creditcard.fill", "card", "card_opened",
     Destination::card, nullptr},
    {trLater("Stake"), trLater("Build xORVIX"), "seal.fill", "stake", "staking_opened",
     Destination::staking, nullptr},
    {trLater("Rewards"), trLater("Loyalty status"), "gift.fill", "rewards", "rewards_opened",
     Destination::rewards, nullptr},
}};

}  // namespace

ui::View HomeScreen::body() const {
  const Palette& p = ui::environment<Palette>();
  const AppServices& services = ui::environment<AppServices>();
  std::vector<ui::View> grid;
  grid.reserve(tiles.size());
  for (const TileSpec& tile : tiles) {
    // The intent comes first so that Markets opens on it; the event goes before the switch.
    auto action = [tile, selected = selected, marketIntent = marketIntent,
                   walletAddress = walletAddress, tracker = services.tracker] {
      if (tile.intent != nullptr) marketIntent.set(tile.intent);
      tracker->trackMobile(walletAddress, tile.eventType, std::nullopt, std::nullopt, "home");
      selected.set(tile.destination);
    };
    grid.push_back(ActionTile{platform::localized(tile.title), platform::localized(tile.subtitle),
                              tile.icon, actionTone(tile.tone, darkMode), std::move(action)});
  }
  return screen(
      ui::VStack(ui::HorizontalAlignment::leading, 10,
                 {
                     PortfolioSummary{},
                     ui::Text(tr("Actions"))
                         .font(ui::Font::system(22, ui::FontWeight::black))
                         .foreground(p.text),
                     ui::LazyVGrid({ui::GridItem{.minimum = 10}, ui::GridItem{.minimum = 10}}, 8,
                                   std::move(grid)),
                 }));
}

}  // namespace orvix
