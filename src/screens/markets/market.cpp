#include "screens/markets/market.h"

#include <stdexcept>
#include <utility>

#include "platform/localization.h"
#include "platform/uuid.h"

namespace orvix {

using platform::tr;

Market::Market(std::string symbol, std::string price, std::string supplyApy, double supplyValue,
               std::string borrowApr, std::string liquidity, std::string note)
    : id_(platform::randomUuid()),
      symbol_(std::move(symbol)),
      price_(std::move(price)),
      supplyApy_(std::move(supplyApy)),
      supplyValue_(supplyValue),
      borrowApr_(std::move(borrowApr)),
      liquidity_(std::move(liquidity)),
      note_(std::move(note)) {}

const std::vector<Market>& markets() {
  // No market feed exists yet: every figure reads as pending.
  static const std::vector<Market> catalogue = [] {
    const auto pending = [](std::string symbol) {
      return Market(std::move(symbol), "--", tr("Pending"), 0.0, tr("Pending"), tr("Pending"),
                    tr("Live mobile market API pending"));
    };
    return std::vector<Market>{pending("BDAG"), pending("USDT"), pending("USDC"), pending("WETH")};
  }();
  return catalogue;
}

const Market& featuredMarket(const std::vector<Market>& list) {
  if (list.empty()) throw std::invalid_argument("featuredMarket needs at least one market");
  const Market* best = &list.front();
  for (const Market& market : list) {
    if (market.supplyValue() > best->supplyValue()) best = &market;
  }
  return *best;
}

}  // namespace orvix
