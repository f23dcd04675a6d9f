#include "screens/rewards/rewards_screen.h"

#include "design/app_card.h"
#include "design/form_header.h"
#include "design/metric.h"
#include "design/screen.h"
#include "design/screen_title.h"
#include "design/secondary_button.h"
#include "legal/legal_inline_notice.h"
#include "legal/legal_pack.h"
#include "legal/web_origin.h"
#include "screens/rewards/reward_step.h"

namespace orvix {
namespace {

// The ticker the loyalty events carry.
constexpr const char* rewardAsset = "OVRX";

}  // namespace

const std::string& RewardsScreen::referralURL() {
  // The origin is checked at configure time to be scheme://host[:port], so this is a valid
  // address.
  static const std::string url = std::string(webOrigin) + "/rewards";
  return url;
}

ui::View RewardsScreen::body() const {
  const ui::Font headline =
      ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black);
  const ui::Font secondary =
      ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::bold);

  const auto refer = [notice = notice, walletAddress = walletAddress, tracker = services.tracker] {
    tracker->trackMobile(walletAddress, "referral_started", rewardAsset, std::nullopt, "share");
    notice.set(legalNotice("referral"));
  };
  const auto claim = [walletSheet = walletSheet, notice = notice, walletAddress = walletAddress,
                      tracker = services.tracker] {
    tracker->trackMobile(walletAddress, "reward_claim_started", rewardAsset);
    notice.set(legalNotice("claim_reward"));
    walletSheet.set(true);
  };

  // The share panel opens with the address and Refer runs at the same tap.
  const ui::View referLink = ui::ShareLink(
      referralURL(),
      ui::Label("Refer", "square.and.arrow.up")
          .font(headline)
          .foreground(ui::Color::white())
          .frame(ui::FrameLimits{.maxWidth = ui::infinity})
          .frame(ui::FrameSize{.height = 56})
          .background(ui::RoundedRectangle(18, ui::CornerStyle::continuous).fill(p.accent)),
      refer);

  const ui::View content = ui::VStack(
      ui::HorizontalAlignment::leading, 14,
      {
          ScreenTitle{"Rewards", "Track rewards and loyalty status.", p},
          AppCard::holding(
              p,
              {
                  FormHeader{"ORVIX rewards", "Claim, refer, and build loyalty.", "gift.fill", p},
                  ui::HStack(ui::VerticalAlignment::center, 8,
                             {
                                 Metric{"Referral", "5 ORVIX", p},
                                 Metric{"Connect", "2 ORVIX", p},
                                 Metric{"Status", "xORVIX", p},
                             }),
              }),
          AppCard::holding(
              p,
              {
                  FormHeader{"Loyalty loop", "Earn from useful activity.", "gift.fill", p},
                  RewardStep{"Connect", "Wallet activity becomes visible.", p},
                  RewardStep{"Use markets", "Supply, borrow, money, and stake.", p},
                  RewardStep{"Refer", "Invite wallets that complete activity.", p},
                  RewardStep{"Claim", "Rewards are signed by your wallet.", p},
                  LegalInlineNotice{"claim_reward", p},
                  ui::HStack(ui::VerticalAlignment::center, 8,
                             {
                                 referLink,
                                 SecondaryButton{"Claim", "gift.fill", p, claim},
                             }),
              }),
          AppCard::holding(p,
                           {
                               ui::HStack({
                                   ui::Text("Reward distributor").font(headline).foreground(p.text),
                                   ui::Spacer(),
                                   ui::Text("Public").font(secondary).foreground(p.muted),
                               }),
                               ui::Text("Referral and reward claim path for the ORVIX loyalty "
                                        "layer.")
                                   .font(secondary)
                                   .foreground(p.muted),
                           }),
      });

  // Once per appearance: not again on a rebuild, an appearance change or a presentation over it.
  return screen(content).onAppear([walletAddress = walletAddress, tracker = services.tracker] {
    tracker->trackMobile(walletAddress, "rewards_opened", std::nullopt, std::nullopt, "screen");
  });
}

}  // namespace orvix
