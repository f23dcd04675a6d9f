#pragma once

#include <memory>
#include <optional>
#include <string>

#include "legal/app_notice.h"
#include "ui/ui.h"

namespace orvix {

// The bank ramp: a switch between money in (the add money form) and money out (the cash out
// form) over a summary card of the chosen direction.
//
// The screen owns everything the two forms edit. The amounts are separate; the name and the
// mobile number are one value shown in both forms; the email, account number and routing code
// stay while their form is hidden. All of it starts again from the initial values on every visit
// (the root gives each visit a new identity).
//
// Events ("ramp_opened", through the event tracker of the environment, nothing for an empty
// wallet): one each time the screen comes on display, with the direction shown then, and one each
// time the direction changes, with the new one. Re-selecting the segment already chosen and
// rebuilding the screen report nothing.
struct MoneyScreen {
  ui::Binding<std::optional<AppNotice>> notice;
  std::string walletAddress;

  ui::State<bool> moneyIn{true};
  ui::State<std::string> addAmount{"2500"};
  ui::State<std::string> cashOutAmount{"1500"};
  ui::State<std::string> name;
  ui::State<std::string> email;
  ui::State<std::string> phone;
  ui::State<std::string> account;
  ui::State<std::string> routing;

  ui::View body() const;
};

// The `status` of a "ramp_opened" event for a direction: "add_money" for money in, else
// "cash_out".
const char* rampStatus(bool moneyIn);

}  // namespace orvix
