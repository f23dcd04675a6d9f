#pragma once

#include <string>
#include <string_view>

#include "api/mobile_activity_item.h"
#include "api/ramp_order_item.h"

namespace orvix {

// How the Activity screen words what the service returns. Every comparison is exact and
// case-sensitive; timestamps, amounts and statuses are shown as received. In a detail, each of the
// service's strings is a piece of a ui::JoinedText: one holding right-to-left text or directional
// controls is isolated, so it cannot reorder the others (an amount starting with U+202E cannot
// make the date beside it read backwards).

// The row title of an order flow, in the user's language: "Add money order" (payin), "Cash out
// order" (payout), "Card waitlist" (card), "Cash order" for anything else ("Payin" included).
std::string orderTitle(std::string_view flow);
// The row icon of an order flow: "banknote.fill", "building.columns.fill", "creditcard.fill", or
// "doc.text.fill" for anything else.
std::string orderIcon(std::string_view flow);
// The detail of an order: its amount and currency ("250 USD"; "250" without a currency), trimmed
// of white space at both ends, or its order id when the amount is absent or empty; then " | " and
// its status.
std::string orderDetail(const RampOrderItem& order);

// An event type as a title: every "_" becomes a space and every word is title-cased
// ("supply_started" reads "Supply Started").
std::string eventTitle(std::string_view type);
// The asset, amount, status and creation time of an event, those present and not empty, joined
// by " | ". Empty when none is left.
std::string eventDetail(const MobileActivityItem& event);
// The row icon of an event type, by the first text it contains: "stake" seal, "reward" or
// "referral" gift, "card" card, "ramp" banknote, "wallet" wallet, else a check mark.
std::string eventIcon(std::string_view type);

}  // namespace orvix
