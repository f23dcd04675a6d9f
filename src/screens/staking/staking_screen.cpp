#include "screens/staking/staking_screen.h"

#include "design/app_card.h"
#include "design/estimate.h"
#include "design/field.h"
#include "design/form_header.h"
#include "design/metric.h"
#include "design/presets.h"
#include "design/primary_button.h"
#include "design/screen.h"
#include "design/screen_title.h"
#include "design/secondary_button.h"
#include "legal/legal_inline_notice.h"
#include "legal/legal_pack.h"
#include "platform/localization.h"
#include "services/app_services.h"

namespace orvix {

using platform::tr;

namespace {

// The ticker the staking events carry.
constexpr const char* stakedAsset = "OVRX";

}  // namespace

ui::View StakingScreen::body() const {
  const AppServices& services = ui::environment<AppServices>();
  const auto intent = [walletSheet = walletSheet, notice = notice, walletAddress = walletAddress,
                       tracker = services.tracker, amount = amount.binding()](
                          const char* eventType, std::optional<std::string> status,
                          const char* noticeKind) {
    return [=] {
      tracker->trackMobile(walletAddress, eventType, stakedAsset, amount.get(), status);
      notice.set(legalNotice(noticeKind));
      walletSheet.set(true);
    };
  };

  const ui::View content = ui::VStack(
      ui::HorizontalAlignment::leading, 14,
      {
          ScreenTitle{tr("Staking"), tr("Stake ORVIX. Build xORVIX status.")},
          AppCard::holding({
              FormHeader{tr("xORVIX status"), tr("Connect wallet to view status."), "seal.fill"},
              ui::HStack(ui::VerticalAlignment::center, 8,
                         {
                             Metric{tr("Tier"), tr("Starter")},
                             Metric{tr("Stake"), "ORVIX"},
                             Metric{tr("Boost"), tr("Loyalty")},
                         }),
          }),
          AppCard::holding({
              FormHeader{tr("Stake ORVIX"), tr("Single-sided staking for loyalty status."),
                         "seal.fill"},
              Field{tr("ORVIX amount"), amount.binding(), InputKind::decimal},
              Presets{{"1000", "5000", "25000"}, amount.binding()},
              Estimate{tr("You receive"), tr("xORVIX status")},
              Estimate{tr("Network"), "BlockDAG Mainnet"},
              LegalInlineNotice{"stake"},
              PrimaryButton{tr("Stake ORVIX"), "seal.fill",
                            intent("stake_started", std::nullopt, "stake")},
              ui::HStack(
                  ui::VerticalAlignment::center, 8,
                  {
                      SecondaryButton{tr("Approve"), "checkmark.seal.fill",
                                      intent("approval_started", "staking", "approve_stake")},
                      SecondaryButton{tr("Unstake"), "arrow.down",
                                      intent("unstake_started", std::nullopt, "unstake")},
                  }),
          }),
      });

  // Once per appearance: not again on a rebuild, an appearance change or a presentation over it.
  return screen(content).onAppear([walletAddress = walletAddress, tracker = services.tracker] {
    tracker->trackMobile(walletAddress, "staking_opened", std::nullopt, std::nullopt, "screen");
  });
}

}  // namespace orvix
