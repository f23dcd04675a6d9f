#pragma once

#include <string>
#include <vector>

namespace orvix {

// One lending market of the catalogue. Immutable; identifiable by `id` and by nothing else (no
// equality, ordering or hashing).
class Market {
 public:
  // `id` is made afresh for every construction and is never an argument; copies keep it.
  Market(std::string symbol, std::string price, std::string supplyApy, double supplyValue,
         std::string borrowApr, std::string liquidity, std::string note);

  // A random UUID that tells records apart in lists. Never shown, sent or stored.
  const std::string& id() const { return id_; }
  // The asset ticker; unique within `markets()`, so screens may tell cards apart by it.
  const std::string& symbol() const { return symbol_; }
  const std::string& price() const { return price_; }
  const std::string& supplyApy() const { return supplyApy_; }
  // Used only to choose the featured market; never shown.
  double supplyValue() const { return supplyValue_; }
  const std::string& borrowApr() const { return borrowApr_; }
  const std::string& liquidity() const { return liquidity_; }
  // The one-line status note at the foot of the market's card.
  const std::string& note() const { return note_; }

 private:
  std::string id_;
  std::string symbol_;
  std::string price_;
  std::string supplyApy_;
  double supplyValue_;
  std::string borrowApr_;
  std::string liquidity_;
  std::string note_;
};

// The fixed catalogue: BDAG, USDT, USDC, WETH, in that order (screens rely on it). Built once, on
// first use, under the thread-safe initialisation of a function-local static; the records and
// their ids stay the same for the life of the process.
const std::vector<Market>& markets();

// The market with the greatest `supplyValue`, walking the list in order and replacing the best
// only on a strictly greater value, so the earliest of equal markets wins.
//
// Precondition: `list` is not empty (the catalogue never is). An empty list throws
// std::invalid_argument rather than inventing a market.
const Market& featuredMarket(const std::vector<Market>& list);

}  // namespace orvix
