#include "legal/legal_pack.h"

#include <initializer_list>
#include <utility>

#include "legal/web_origin.h"

namespace orvix {
namespace {

std::string pageURL(std::string_view path) {
  return std::string(webOrigin).append(path);
}

constexpr std::string_view closingParagraph =
    "\n\nThis South African legal pack is a counsel-review draft, not final approval or a licence "
    "claim.";

bool isAnyOf(std::string_view kind, std::initializer_list<std::string_view> kinds) {
  for (const std::string_view candidate : kinds) {
    if (kind == candidate) return true;
  }
  return false;
}

}  // namespace

const std::string& termsURL() {
  static const std::string url = pageURL("/terms");
  return url;
}
const std::string& privacyURL() {
  static const std::string url = pageURL("/privacy");
  return url;
}
const std::string& riskURL() {
  static const std::string url = pageURL("/risk");
  return url;
}
const std::string& feesURL() {
  static const std::string url = pageURL("/fees");
  return url;
}
const std::string& availabilityURL() {
  static const std::string url = pageURL("/availability");
  return url;
}
const std::string& supportURL() {
  static const std::string url = pageURL("/support");
  return url;
}
const std::string& securityURL() {
  static const std::string url = pageURL("/security");
  return url;
}
const std::string& auditURL() {
  static const std::string url = pageURL("/audit-status");
  return url;
}

std::array<LegalPage, 8> legalPages() {
  return {{
      {"Terms", termsURL()},
      {"Privacy", privacyURL()},
      {"Risk disclosure", riskURL()},
      {"Fee disclosure", feesURL()},
      {"Availability", availabilityURL()},
      {"Support", supportURL()},
      {"Security", securityURL()},
      {"Audit status", auditURL()},
  }};
}

std::string legalWarning(std::string_view kind) {
  if (kind == "borrow") {
    return "Borrowing increases your debt and liquidation risk. Review the new health factor, "
           "variable APR, collateral and liquidation threshold before signing.";
  }
  if (isAnyOf(kind, {"withdraw", "disable_collateral"})) {
    return "This action may reduce borrowing capacity and trigger liquidation. The on-chain result "
           "may differ from estimates.";
  }
  if (isAnyOf(kind, {"approve", "approve_stake"})) {
    return "You are authorising the displayed spender to transfer up to the displayed amount. "
           "Unlimited approvals increase exposure if the spender is compromised.";
  }
  if (isAnyOf(kind, {"stake", "unstake", "claim_reward", "referral"})) {
    return "Rewards and token value are not guaranteed. Review lock-up, vesting, withdrawal, "
           "smart-contract and tax risks.";
  }
  if (kind == "bridge") {
    return "Cross-chain transfers can be delayed or lost. Verify source chain, destination chain, "
           "token, recipient, route and total fees.";
  }
  if (isAnyOf(kind, {"payin", "payout", "card"})) {
    return "A third-party provider determines eligibility, exchange rate, KYC, processing time, "
           "limits and provider fees under its own terms.";
  }
  return "Digital-asset transactions are irreversible and may fail, be delayed or settle "
         "differently from estimates.";
}

std::string feeSummary(std::string_view kind) {
  if (isAnyOf(kind, {"payin", "payout"})) {
    return "Fees: third-party ramp/bank fees, exchange rate and net amount must be confirmed by "
           "the "
           "provider. ORVIX interface fee schedule is blocked pending counsel/finance approval.";
  }
  if (kind == "card") {
    return "Fees: issuer/programme, delivery, ATM, FX, replacement, inactivity and other card fees "
           "are blocked until approved card terms and fee schedule are final.";
  }
  return "Fees: network gas is paid to validators; protocol interest/liquidation costs follow "
         "on-chain rules; third-party fees may apply; ORVIX interface fee is not final until "
         "counsel/finance approve the schedule.";
}

std::string inlineLegalSummary(std::string_view kind) {
  if (kind == "borrow") {
    return "Borrowing can increase debt and liquidation risk. Review health factor, APR and total "
           "fees before signing.";
  }
  if (isAnyOf(kind, {"withdraw", "disable_collateral"})) {
    return "This can reduce borrowing capacity. Check liquidation risk and network costs before "
           "signing.";
  }
  if (isAnyOf(kind, {"approve", "approve_stake"})) {
    return "Approvals let a spender transfer tokens up to the shown amount. Avoid unlimited "
           "approvals unless required.";
  }
  if (isAnyOf(kind, {"stake", "unstake", "claim_reward", "referral"})) {
    return "Rewards are not guaranteed. Review lock-up, token value, smart-contract and tax risk.";
  }
  if (isAnyOf(kind, {"payin", "payout", "card"})) {
    return "A third-party provider sets eligibility, timing, exchange rate, limits and provider "
           "fees.";
  }
  return "Review risks, fees, network, amount and recipient before confirming.";
}

AppNotice legalNotice(std::string_view kind) {
  std::string message = legalWarning(kind);
  message.append("\n\n").append(feeSummary(kind)).append(closingParagraph);
  return AppNotice("Review before continuing", std::move(message));
}

}  // namespace orvix
