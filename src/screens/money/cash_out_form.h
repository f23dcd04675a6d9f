#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/event_tracker.h"
#include "legal/app_notice.h"
#include "ui/ui.h"

namespace orvix {

// The money-out half of the Money screen, the add money form's twin: the amount with three
// presets, what the bank receives and how fast, the "payout" reminder, the bank details and the
// submit button. Everything it edits belongs to the Money screen; `name` and `phone` are the
// same values the add money form shows.
//
// Submit reports "ramp_opened" with the amount exactly as typed and the status "cash_out_submit",
// then raises "Review money out". It checks nothing, reads none of the bank details (they are
// never sent) and clears nothing.
struct CashOutForm {
  ui::Binding<std::string> amount;
  ui::Binding<std::string> name;
  ui::Binding<std::string> phone;
  ui::Binding<std::string> account;
  ui::Binding<std::string> routing;
  ui::Binding<std::optional<AppNotice>> notice;
  std::string walletAddress;

  ui::View body() const;
  // Reports through `tracker`, the event tracker of the environment the form was built in.
  void submit(const EventTracker& tracker) const;
};

}  // namespace orvix
