#pragma once

#include <memory>
#include <optional>
#include <string>

#include "legal/app_notice.h"
#include "ui/ui.h"

namespace orvix {

// The coming virtual card: its artwork, three fixed facts and a waitlist form.
//
// Events ("card_opened", through the event tracker of the environment, nothing for an empty
// wallet): status "screen" each time the screen comes on display, "waitlist_submit" on every tap of
// "Join waitlist". The button then raises "Review card waitlist" whatever the fields hold; the
// name, email and phone are never read or sent, and they start empty on every visit.
struct CardScreen {
  ui::Binding<std::optional<AppNotice>> notice;
  std::string walletAddress;

  ui::State<std::string> name;
  ui::State<std::string> email;
  ui::State<std::string> phone;

  ui::View body() const;
};

}  // namespace orvix
