#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/event_tracker.h"
#include "legal/app_notice.h"
#include "ui/ui.h"

namespace orvix {

// The money-in half of the Money screen: the amount with three presets, what the wallet receives
// and how fast, the "payin" reminder, the payer's details and the submit button. Everything it
// edits belongs to the Money screen.
//
// Submit reports "ramp_opened" with the amount exactly as typed (empty included) and the status
// "add_money_submit", then raises "Review money in". It checks nothing, reads none of the details
// (they are never sent) and clears nothing, so it can be submitted again at once.
struct AddMoneyForm {
  ui::Binding<std::string> amount;
  ui::Binding<std::string> name;
  ui::Binding<std::string> email;
  ui::Binding<std::string> phone;
  ui::Binding<std::optional<AppNotice>> notice;
  std::string walletAddress;

  ui::View body() const;
  // Reports through `tracker`, the event tracker of the environment the form was built in.
  void submit(const EventTracker& tracker) const;
};

}  // namespace orvix
