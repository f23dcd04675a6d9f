#include "screens/rewards/rewards_screen.h"

#include "design/app_card.h"
#include "design/form_header.h"
#include "design/metric.h"
#include "design/palette.h"
#include "design/screen.h"
#include "design/screen_title.h"
#include "design/secondary_button.h"
#include "legal/legal_inline_notice.h"
#include "legal/legal_pack.h"
#include "legal/web_origin.h"
#include "platform/localization.h"
#include "screens/rewards/reward_step.h"
#include "services/app_services.h"

namespace orvix {

using platform::tr;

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
  const Palette& p = ui::environment<Palette>();
  const AppServices& services = ui::environment<AppServices>();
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
      ui::Label(tr("Refer"), "square.and.arrow.up")
          .font(headline)
          .foreground(ui::Color::white())
          .frame(ui::FrameLimits{.maxWidth = ui::infinity})
          .frame(ui::FrameSize{.height = 56})
          .background(ui::RoundedRectangle(18, ui::CornerStyle::continuous).fill(p.accent)),
      refer);

  const ui::View content = ui::VStack(
      ui::HorizontalAlignment::leading, 14,
      {
          ScreenTitle{tr("Rewards"), tr("Track rewards and loyalty status.")},
          AppCard::holding({
              FormHeader{tr("ORVIX rewards"), tr("Claim, refer, and build loyalty."), "gift.fill"},
              ui::HStack(ui::VerticalAlignment::center, 8,
                         {
                             Metric{tr("Referral"), "5 ORVIX"},
                             Metric{tr("Connect"), "2 ORVIX"},
                             Metric{tr("Status"), "xORVIX"},
                         }),
          }),
          AppCard::holding({
              FormHeader{tr("Loyalty loop"), tr("Earn from useful activity."), "gift.fill"},
              RewardStep{tr("Connect"), tr("Wallet activity becomes visible.")},
              RewardStep{tr("Use markets"), tr("Supply, borrow, money, and stake.")},
              RewardStep{tr("Refer"), tr("Invite wallets that complete activity.")},
              RewardStep{tr("Claim"), tr("Rewards are signed by your wallet.")},
              LegalInlineNotice{"claim_reward"},
              ui::HStack(ui::VerticalAlignment::center, 8,
                         {
                             referLink,
                             SecondaryButton{tr("Claim"), "gift.fill", claim},
                         }),
          }),
          AppCard::holding({
              ui::HStack({
                  ui::Text(tr("Reward distributor")).font(headline).foreground(p.text),
                  ui::Spacer(),
                  ui::Text(tr("Public")).font(secondary).foreground(p.muted),
              }),
              ui::Text(tr("Referral and reward claim path for the ORVIX loyalty "
                          "layer."))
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
