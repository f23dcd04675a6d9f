#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization.h"

namespace orvix {

// The seven top-level screens. A small value class around `Case` so that call sites read
// `Destination::markets`, `selected.rawValue()` and `switch (selected) { case Destination::home: }`
// (the implicit conversion to `Case` is what lets a destination be switched on).
//
// Equality and hashing are by case. The declaration order of `Case` is the order of `allCases()`
// and therefore of the tabs.
class Destination {
 public:
  enum class Case { home, markets, money, card, activity, staking, rewards };

  static const Destination home;
  static const Destination markets;
  static const Destination money;
  static const Destination card;
  static const Destination activity;
  static const Destination staking;
  static const Destination rewards;

  constexpr explicit Destination(Case value) : case_(value) {}
  constexpr operator Case() const { return case_; }  // NOLINT(google-explicit-constructor)

  static constexpr std::array<Destination, 7> allCases();

  // The exact, case-sensitive inverse of `rawValue()`: "Markets" gives `markets`, while
  // "markets", "" or any other string gives nothing.
  static std::optional<Destination> fromRawValue(std::string_view rawValue);

  // The launch argument whose value names the first screen.
  static constexpr std::string_view launchFlag = "-orvixDestination";

  // The screen on which the app opens, from the process's launch arguments (read once per call;
  // the root view calls it once, when it is constructed). See the overload for the rule.
  static Destination launchDestination();
  // The same rule on a given argument list (element 0 is the executable's path): the element
  // after the first "-orvixDestination", title-cased, looked up with `fromRawValue`; `home` when
  // the flag is missing, is the last element, or its value names no destination. Only the first
  // flag counts, and "-orvixDestination=Money" is not the flag.
  static Destination launchDestination(const std::vector<std::string>& arguments);

  // The destination's name in English, as launch arguments and identities use it. Points into
  // static storage.
  constexpr std::string_view rawValue() const;
  // The tab label: the name in the user's language.
  std::string title() const;
  // Lists of destinations are keyed by this; it is the raw value.
  constexpr std::string_view id() const { return rawValue(); }
  // The system icon name of the destination's tab.
  constexpr std::string_view tabIcon() const;
  // False for `staking` and `rewards`, which are reached only from Home or by launch argument.
  constexpr bool inBottomNav() const { return case_ != Case::staking && case_ != Case::rewards; }

  constexpr bool operator==(const Destination&) const = default;

 private:
  Case case_;
};

inline constexpr Destination Destination::home{Case::home};
inline constexpr Destination Destination::markets{Case::markets};
inline constexpr Destination Destination::money{Case::money};
inline constexpr Destination Destination::card{Case::card};
inline constexpr Destination Destination::activity{Case::activity};
inline constexpr Destination Destination::staking{Case::staking};
inline constexpr Destination Destination::rewards{Case::rewards};

constexpr std::array<Destination, 7> Destination::allCases() {
  return {home, markets, money, card, activity, staking, rewards};
}

constexpr std::string_view Destination::rawValue() const {
  switch (case_) {
    case Case::home:
      return platform::trLater("Home");
    case Case::markets:
      return platform::trLater("Markets");
    case Case::money:
      return platform::trLater("Money");
    case Case::card:
      return platform::trLater("Card");
    case Case::activity:
      return platform::trLater("Activity");
    case Case::staking:
      return platform::trLater("Staking");
    case Case::rewards:
      return platform::trLater("Rewards");
  }
  return {};
}

constexpr std::string_view Destination::tabIcon() const {
  switch (case_) {
    case Case::home:
      return "house.fill";
    case Case::markets:
      return "chart.line.uptrend.xyaxis";
    case Case::money:
      return "banknote.fill";
    case Case::card:
      return "creditcard.fill";
    case Case::activity:
      return "list.clipboard.fill";
    case Case::staking:
      return "seal.fill";
    case Case::rewards:
      return "gift.fill";
  }
  return {};
}

}  // namespace orvix

template <>
struct std::hash<orvix::Destination> {
  std::size_t operator()(orvix::Destination destination) const noexcept {
    return std::hash<orvix::Destination::Case>{}(destination);
  }
};
