#include "screens/activity/activity_wording.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/utf8_text.h"

namespace orvix {
namespace {

struct FlowWording {
  std::string_view flow;
  std::string_view title;
  std::string_view icon;
};

constexpr std::array<FlowWording, 3> flows{{
    {"payin", "Add money order", "banknote.fill"},
    {"payout", "Cash out order", "building.columns.fill"},
    {"card", "Card waitlist", "creditcard.fill"},
}};
constexpr FlowWording otherFlow{"", "Cash order", "doc.text.fill"};

const FlowWording& wordingOf(std::string_view flow) {
  for (const FlowWording& wording : flows) {
    if (wording.flow == flow) return wording;
  }
  return otherFlow;
}

// The first rule whose text the type contains gives the icon.
struct IconRule {
  std::string_view contains;
  std::string_view icon;
};

constexpr std::array<IconRule, 6> eventIconRules{{
    {"stake", "seal.fill"},
    {"reward", "gift.fill"},
    {"referral", "gift.fill"},
    {"card", "creditcard.fill"},
    {"ramp", "banknote.fill"},
    {"wallet", "wallet.pass.fill"},
}};
constexpr std::string_view otherEventIcon = "checkmark.circle.fill";

constexpr std::string_view whiteSpace = " \t\n\r\f\v";

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(whiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

bool hasText(const std::optional<std::string>& value) {
  return value && !value->empty();
}

}  // namespace

std::string orderTitle(std::string_view flow) {
  return std::string(wordingOf(flow).title);
}

std::string orderIcon(std::string_view flow) {
  return std::string(wordingOf(flow).icon);
}

std::string displayAmount(const RampOrderItem& order) {
  if (!hasText(order.amount)) return order.orderId;
  const std::string joined = *order.amount + " " + order.currency.value_or("");
  return std::string(trimmed(joined));
}

std::string eventTitle(std::string_view type) {
  std::string spaced(type);
  for (char& c : spaced) {
    if (c == '_') c = ' ';
  }
  return platform::titleCased(spaced);
}

std::string eventDetail(const MobileActivityItem& event) {
  std::string detail;
  const auto append = [&detail](const std::string& part) {
    if (part.empty()) return;
    if (!detail.empty()) detail += " | ";
    detail += part;
  };
  for (const std::optional<std::string>* part : {&event.asset, &event.amount, &event.status}) {
    if (*part) append(**part);
  }
  append(event.createdAt);
  return detail;
}

std::string eventIcon(std::string_view type) {
  for (const IconRule& rule : eventIconRules) {
    if (type.find(rule.contains) != std::string_view::npos) return std::string(rule.icon);
  }
  return std::string(otherEventIcon);
}

}  // namespace orvix
