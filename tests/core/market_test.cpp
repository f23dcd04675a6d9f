/*
 * Checks the market catalogue from markets(), the Market record and featuredMarket. markets()
 * returns a reference to one shared list of four placeholder records, built once even when several
 * threads reach it at the same time. Each record carries a generated 36-character id, which copies
 * and assignments keep. featuredMarket returns, by reference into the list, the record with the
 * greatest supplyValue, takes the earliest record on a tie, and throws invalid_argument for an
 * empty list.
 */
#include "screens/markets/market.h"

#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace orvix {
namespace {

TEST(Markets, AreTheFourPendingMarketsInOrder) {
  const std::vector<Market>& list = markets();
  const std::vector<std::string> symbols = {"BDAG", "USDT", "USDC", "WETH"};
  ASSERT_EQ(list.size(), symbols.size());
  std::set<std::string> ids;
  for (size_t i = 0; i < list.size(); ++i) {
    const Market& market = list[i];
    SCOPED_TRACE(symbols[i]);
    EXPECT_EQ(market.symbol(), symbols[i]);
    EXPECT_EQ(market.price(), "--");
    EXPECT_EQ(market.supplyApy(), "Pending");
    EXPECT_EQ(market.supplyValue(), 0.0);
    EXPECT_EQ(market.borrowApr(), "Pending");
    EXPECT_EQ(market.liquidity(), "Pending");
    EXPECT_EQ(market.note(), "Live mobile market API pending");
    // Only the length of the id is checked here, not its format.
    EXPECT_EQ(market.id().size(), 36u);
    ids.insert(market.id());
  }
  EXPECT_EQ(ids.size(), list.size()) << "every record has its own id";
}

TEST(Markets, AreTheSameRecordsOnEveryRead) {
  const std::vector<Market>& first = markets();
  const std::vector<Market>& again = markets();
  // Both reads give the same address, so the catalogue is one stored list, not one rebuilt on each
  // call.
  EXPECT_EQ(&first, &again);
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].id(), again[i].id());
}

// Runs in a freshly started copy of this test program (the "threadsafe" death-test style re-runs
// only this test), so the threads below really race to the catalogue's first use.
TEST(Markets, ConcurrentFirstUseBuildsTheListOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto raceToFirstUse = [] {
    constexpr int threads = 8;
    // The latch releases all eight readers together only after each has arrived, so their first
    // calls to markets() overlap as closely as possible.
    std::latch start(threads);
    std::vector<const std::vector<Market>*> seenLists(threads);
    std::vector<std::vector<std::string>> seenIds(threads);
    std::vector<std::thread> readers;
    for (int t = 0; t < threads; ++t) {
      readers.emplace_back([&, t] {
        start.arrive_and_wait();
        const std::vector<Market>& list = markets();
        seenLists[t] = &list;
        // Each thread writes only its own slot, so the result vectors need no lock.
        for (const Market& market : list) seenIds[t].push_back(market.id());
      });
    }
    for (std::thread& reader : readers) reader.join();
    for (int t = 1; t < threads; ++t) {
      // Exit codes carry the result out of the child process: 1 if threads saw different lists or
      // ids, 2 for a wrong count, and 0 for success, the only code EXPECT_EXIT accepts.
      if (seenLists[t] != seenLists[0] || seenIds[t] != seenIds[0]) std::exit(1);
    }
    std::exit(seenIds[0].size() == 4 ? 0 : 2);
  };
  EXPECT_EXIT(raceToFirstUse(), testing::ExitedWithCode(0), "");
}

TEST(Market, EqualFieldsStillMakeDifferentIdsAndCopiesKeepTheirs) {
  const Market a("BDAG", "--", "Pending", 0.0, "Pending", "Pending", "note");
  const Market b("BDAG", "--", "Pending", 0.0, "Pending", "Pending", "note");
  EXPECT_NE(a.id(), b.id());

  // A copy of the third catalogue record keeps that record's id; assigning a then replaces both
  // the id and the fields.
  Market selected = markets()[2];
  EXPECT_EQ(selected.id(), markets()[2].id());
  selected = a;
  EXPECT_EQ(selected.id(), a.id());
  EXPECT_EQ(selected.symbol(), "BDAG");
}

TEST(Market, ConstructorTakesTheFieldsInOrder) {
  const Market market("WETH", "$3,100.00", "2.1%", 12.5, "3.4%", "$9.9M", "Live");
  EXPECT_EQ(market.symbol(), "WETH");
  EXPECT_EQ(market.price(), "$3,100.00");
  EXPECT_EQ(market.supplyApy(), "2.1%");
  EXPECT_EQ(market.supplyValue(), 12.5);
  EXPECT_EQ(market.borrowApr(), "3.4%");
  EXPECT_EQ(market.liquidity(), "$9.9M");
  EXPECT_EQ(market.note(), "Live");
}

TEST(FeaturedMarket, OfTheCatalogueIsTheFirstRecord) {
  EXPECT_EQ(&featuredMarket(markets()), &markets().front());
  EXPECT_EQ(featuredMarket(markets()).symbol(), "BDAG");
}

struct FeaturedCase {
  std::string name;
  std::vector<double> supplyValues;
  size_t expected;  // position in the list
};

// In {1, 3, 3, 2}, positions 1 and 2 both hold 3, and position 1 wins because a later equal value
// does not replace it. {-3, -1, -2} gives position 1, so the search does not start from zero as a
// baseline.
TEST(FeaturedMarket, IsTheGreatestSupplyValueAndTheEarliestOnATie) {
  const FeaturedCase cases[] = {
      {"all equal", {0, 0, 0, 0}, 0},
      {"only one", {7.5}, 0},
      {"tie for the greatest", {1, 3, 3, 2}, 1},
      {"later strictly greater", {1, 2, 2, 5}, 3},
      {"tiny difference", {0, 0, 1e-9, 0}, 2},
      {"greatest first", {9, 3, 9, 8}, 0},
      {"negative values", {-3, -1, -2}, 1},
  };
  for (const FeaturedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Market> list;
    for (size_t i = 0; i < c.supplyValues.size(); ++i) {
      list.emplace_back("M" + std::to_string(i), "--", "Pending", c.supplyValues[i], "Pending",
                        "Pending", "");
    }
    // Compared by address, so featuredMarket must return a reference into the given list, not a
    // copy.
    EXPECT_EQ(&featuredMarket(list), &list[c.expected]);
  }
}

TEST(FeaturedMarket, OfAnEmptyListIsRefused) {
  EXPECT_THROW(featuredMarket({}), std::invalid_argument);
}

}  // namespace
}  // namespace orvix
