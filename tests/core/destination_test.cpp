/*
 * Pins down Destination, a value type over seven screen cases: its order, raw values, tab icons,
 * bottom-bar membership, parsing from a raw value, hashing and use in a switch. destinationTable
 * holds the expected data for each case, and the first tests walk allCases against it. The launch
 * tests then drive launchDestination, which reads a flag and its value from an argument list.
 * launchCases lists inputs with their results, a lower-case test covers every case, and a last
 * test swaps the process-wide arguments through platform::setLaunchArguments and restores them
 * afterwards.
 */
#include "services/destination.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/process.h"

namespace orvix {

// Lets test failures name the destination instead of dumping its bytes.
void PrintTo(Destination destination, std::ostream* out) {
  *out << destination.rawValue();
}

namespace {

// Expected data for one case; the string_views point at string literals, so they stay valid for
// the whole run.
struct DestinationRow {
  Destination destination;
  std::string_view rawValue;
  std::string_view tabIcon;
  bool inBottomNav;
};

// In declaration order, which is the order of the tabs.
const DestinationRow destinationTable[] = {
    {Destination::home, "Home", "house.fill", true},
    {Destination::markets, "Markets", "chart.line.uptrend.xyaxis", true},
    {Destination::money, "Money", "banknote.fill", true},
    {Destination::card, "Card", "creditcard.fill", true},
    {Destination::activity, "Activity", "list.clipboard.fill", true},
    {Destination::staking, "Staking", "seal.fill", false},
    {Destination::rewards, "Rewards", "gift.fill", false},
};

TEST(Destination, AllCasesAreTheSevenScreensInTabOrderWithTheirTitlesAndIcons) {
  const auto all = Destination::allCases();
  // Stops here on a size mismatch, since the loop indexes the table by the positions in allCases.
  ASSERT_EQ(all.size(), std::size(destinationTable));
  for (size_t i = 0; i < all.size(); ++i) {
    const DestinationRow& row = destinationTable[i];
    SCOPED_TRACE(row.rawValue);
    EXPECT_EQ(all[i], row.destination);
    EXPECT_EQ(row.destination.rawValue(), row.rawValue);
    // id and rawValue must be the same string.
    EXPECT_EQ(row.destination.id(), row.rawValue);
    EXPECT_EQ(row.destination.tabIcon(), row.tabIcon);
    EXPECT_EQ(row.destination.inBottomNav(), row.inBottomNav);
  }
}

TEST(Destination, FromRawValueIsTheExactInverseOfRawValue) {
  for (const DestinationRow& row : destinationTable) {
    EXPECT_EQ(Destination::fromRawValue(row.rawValue), row.destination) << row.rawValue;
  }
  // Unlike launchDestination, fromRawValue is exact: a lower-case or upper-case string, one with
  // padding, a truncated word, an icon name or a newline-ended string each give nullopt.
  for (const std::string_view other :
       {"markets", "MARKETS", "", " Markets", "Markets ", "Market", "house.fill", "Home\n"}) {
    EXPECT_EQ(Destination::fromRawValue(other), std::nullopt) << '"' << other << '"';
  }
}

TEST(Destination, EqualityAndHashingAreByCase) {
  // Needs a std::hash specialisation for Destination; each case must insert once, so no two cases
  // compare equal.
  std::unordered_set<Destination> seen;
  for (const Destination destination : Destination::allCases()) {
    EXPECT_TRUE(seen.insert(destination).second) << destination.rawValue();
  }
  // A value parsed from "Card" equals the card case, so it is rejected as a duplicate.
  EXPECT_FALSE(seen.insert(Destination::fromRawValue("Card").value()).second);
  EXPECT_NE(Destination::staking, Destination::rewards);
  // Building from the nested Case enum gives the same value as the named constant.
  EXPECT_EQ(Destination(Destination::Case::money), Destination::money);
}

TEST(Destination, CanBeSwitchedOnByCase) {
  const auto screenName = [](Destination destination) -> std::string {
    // Compiles only if Destination converts implicitly to an integral or enumeration type whose
    // values the constants supply; the trailing return covers any value outside the seven.
    switch (destination) {
      case Destination::home:
        return "home";
      case Destination::markets:
        return "markets";
      case Destination::money:
        return "money";
      case Destination::card:
        return "card";
      case Destination::activity:
        return "activity";
      case Destination::staking:
        return "staking";
      case Destination::rewards:
        return "rewards";
    }
    return "none";
  };
  EXPECT_EQ(screenName(Destination::staking), "staking");
  EXPECT_EQ(screenName(Destination::home), "home");
}

// One argument list and the destination launchDestination must return for it; name labels any
// failure.
struct LaunchCase {
  std::string name;
  std::vector<std::string> arguments;
  Destination expected;
};

// The flag must match exactly in spelling and case; only the value after it is compared ignoring
// case.
const std::string flag = "-orvixDestination";

// As the rows show, the result is home when the flag is missing or has nothing after it. Only the
// first flag counts, even when its value is unrecognised. The value is the very next argument,
// even when that argument is the flag again. The value must name a case once title-cased, so
// "aCTIVITY" becomes Activity. The long s and the st ligature become S and St, and the Kelvin sign
// lowers to k. Ö stays a different letter and İ lowers to i plus a dot, so those values match no
// case.
const std::vector<LaunchCase> launchCases = {
    {"no arguments beyond the executable", {"/usr/bin/orvix"}, Destination::home},
    {"an empty argument list", {}, Destination::home},
    {"exact raw value", {"/usr/bin/orvix", flag, "Markets"}, Destination::markets},
    {"lower case, not in the bottom bar",
     {"/usr/bin/orvix", flag, "staking"},
     Destination::staking},
    {"upper case", {"/usr/bin/orvix", flag, "REWARDS"}, Destination::rewards},
    {"mixed case", {"/usr/bin/orvix", flag, "aCTIVITY"}, Destination::activity},
    {"among other arguments", {"/usr/bin/orvix", "-v", flag, "card", "--x"}, Destination::card},
    {"flag as the last element", {"/usr/bin/orvix", flag}, Destination::home},
    {"value that is no raw value", {"/usr/bin/orvix", flag, "cash"}, Destination::home},
    {"first occurrence wins", {"/usr/bin/orvix", flag, "Money", flag, "Card"}, Destination::money},
    {"first occurrence wins even when unrecognised",
     {"/usr/bin/orvix", flag, "cash", flag, "Card"},
     Destination::home},
    {"flag followed by the flag", {"/usr/bin/orvix", flag, flag, "Card"}, Destination::home},
    {"two-word value", {"/usr/bin/orvix", flag, "money screen"}, Destination::home},
    {"value with surrounding space", {"/usr/bin/orvix", flag, " money"}, Destination::home},
    {"empty value", {"/usr/bin/orvix", flag, ""}, Destination::home},
    {"flag and value joined by =",
     {"/usr/bin/orvix", "-orvixDestination=Money"},
     Destination::home},
    {"flag in another case", {"/usr/bin/orvix", "-orvixdestination", "Money"}, Destination::home},
    {"flag with two dashes", {"/usr/bin/orvix", "--orvixDestination", "Money"}, Destination::home},
    {"value before the flag", {"/usr/bin/orvix", "Money", flag}, Destination::home},
    {"long s titles to S", {"/usr/bin/orvix", flag, "\u017Ftaking"}, Destination::staking},
    {"st ligature titles to St", {"/usr/bin/orvix", flag, "\uFB06AKING"}, Destination::staking},
    {"Kelvin sign lowers to k", {"/usr/bin/orvix", flag, "MAR\u212AETS"}, Destination::markets},
    {"other letters title-case too", {"/usr/bin/orvix", flag, "M\u00D6NEY"}, Destination::home},
    {"dotted capital I lowers to i and a dot",
     {"/usr/bin/orvix", flag, "STAK\u0130NG"},
     Destination::home},
};

TEST(LaunchDestination, FollowsTheFirstFlagTitleCased) {
  for (const LaunchCase& c : launchCases) {
    EXPECT_EQ(Destination::launchDestination(c.arguments), c.expected) << c.name;
  }
}

TEST(LaunchDestination, EveryDestinationCanBeChosenInLowerCase) {
  for (const Destination destination : Destination::allCases()) {
    std::string lower(destination.rawValue());
    // Lowers ASCII letters only, casting through unsigned char so std::tolower is defined for
    // every byte; every raw value in the table is plain ASCII.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Destination::launchDestination({"orvix", flag, lower}), destination) << lower;
  }
}

// The overload without arguments reads the process-wide list. The real arguments are therefore
// saved first and put back last, and because a failing EXPECT does not return early, the restore
// still runs.
TEST(LaunchDestination, ReadsTheProcessLaunchArguments) {
  const std::vector<std::string> real = platform::launchArguments();
  platform::setLaunchArguments({"/usr/bin/orvix", flag, "rewards"});
  EXPECT_EQ(Destination::launchDestination(), Destination::rewards);
  platform::setLaunchArguments({"/usr/bin/orvix"});
  EXPECT_EQ(Destination::launchDestination(), Destination::home);
  platform::setLaunchArguments(real);
}

}  // namespace
}  // namespace orvix
