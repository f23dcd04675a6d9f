#include "screens/activity/activity_wording.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/localization.h"
#include "platform/utf8_text.h"
#include "ui/text/joined_text.h"

namespace orvix {
namespace {

struct FlowWording {
  std::string_view flow;
  std::string_view title;
  std::string_view icon;
};

constexpr std::array<FlowWording, 3> flows{{
    {"payin", platform::trLater("Add money order"), "banknote.fill"},
    {"payout", platform::trLater("Cash out order"), "building.columns.fill"},
    {"card", platform::trLater("Card waitlist"), "creditcard.fill"},
}};
constexpr FlowWording otherFlow{"", platform::trLater("Cash order"), "doc.text.fill"};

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

// The amount and currency of an order ("250 USD"; "250" without a currency), each a piece of its
// own; the order id when the amount is absent or empty.
ui::JoinedText amountText(const RampOrderItem& order) {
  ui::JoinedText text;
  if (!hasText(order.amount)) return text.piece(order.orderId);
  // The amount and the currency joined by a space, then trimmed: the amount loses its leading
  // white space, and the end of the currency (or of the amount, without one) its trailing.
  const std::string& amount = *order.amount;
  const std::string joined = amount + " " + order.currency.value_or("");
  const std::string_view shown = trimmed(joined);
  if (shown.empty()) return text;
  const size_t start = static_cast<size_t>(shown.data() - joined.data());
  const size_t end = start + shown.size();
  if (start < amount.size()) {
    text.piece(std::string_view(joined).substr(start, std::min(end, amount.size()) - start));
  }
  if (end > amount.size() + 1) {
    const size_t currencyStart = std::max(start, amount.size() + 1);
    if (start < amount.size()) text.words(" ");
    text.piece(std::string_view(joined).substr(currencyStart, end - currencyStart));
  }
  return text;
}

}  // namespace

std::string orderTitle(std::string_view flow) {
  return platform::localized(wordingOf(flow).title);
}

std::string orderIcon(std::string_view flow) {
  return std::string(wordingOf(flow).icon);
}

std::string eventTitle(std::string_view type) {
  std::string spaced(type);
  for (char& c : spaced) {
    if (c == '_') c = ' ';
  }
  return platform::titleCased(spaced);
}

std::string eventDetail(const MobileActivityItem& event) {
  ui::JoinedText detail;
  const auto append = [&detail](const std::string& part) {
    if (part.empty()) return;
    if (!detail.empty()) detail.words(" | ");
    detail.piece(part);
  };
  for (const std::optional<std::string>* part : {&event.asset, &event.amount, &event.status}) {
    if (*part) append(**part);
  }
  append(event.createdAt);
  return detail.text();
}

std::string orderDetail(const RampOrderItem& order) {
  ui::JoinedText detail = amountText(order);
  detail.words(" | ").piece(order.status);
  return detail.text();
}

std::string eventIcon(std::string_view type) {
  for (const IconRule& rule : eventIconRules) {
    if (type.find(rule.contains) != std::string_view::npos) return std::string(rule.icon);
  }
  return std::string(otherEventIcon);
}

}  // namespace orvix
