/*
 * Fixes the exact legal texts the legal pack gives each action kind (a long warning, a fee summary
 * and an inline summary) and the notice that joins them. wordingTable pairs each listed kind with
 * its three texts and appends the unlisted kinds with the default texts; the per-kind test and the
 * notice tests both walk that table. Other tests cover the version and preference keys, the
 * ordered legal pages built from webOrigin, and AppNotice identity: each notice gets a random id,
 * copies share it, and equality follows it.
 */
#include "legal/legal_pack.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "legal/web_origin.h"

namespace orvix {
namespace {

// The wording exactly as the legal pack words it.
const std::string borrowWarning =
    "Borrowing increases your debt and liquidation risk. Review the new health factor, variable "
    "APR, collateral and liquidation threshold before signing.";
// Shared by withdraw and disable_collateral in the table below.
const std::string capacityWarning =
    "This action may reduce borrowing capacity and trigger liquidation. The on-chain result may "
    "differ from estimates.";
const std::string approvalWarning =
    "You are authorising the displayed spender to transfer up to the displayed amount. Unlimited "
    "approvals increase exposure if the spender is compromised.";
const std::string rewardsWarning =
    "Rewards and token value are not guaranteed. Review lock-up, vesting, withdrawal, "
    "smart-contract and tax risks.";
const std::string bridgeWarning =
    "Cross-chain transfers can be delayed or lost. Verify source chain, destination chain, token, "
    "recipient, route and total fees.";
const std::string providerWarning =
    "A third-party provider determines eligibility, exchange rate, KYC, processing time, limits "
    "and provider fees under its own terms.";
const std::string defaultWarning =
    "Digital-asset transactions are irreversible and may fail, be delayed or settle differently "
    "from estimates.";

// rampFees applies only to payin and payout, and cardFees only to card; every other kind, unlisted
// kinds included, gets networkFees.
const std::string rampFees =
    "Fees: third-party ramp/bank fees, exchange rate and net amount must be confirmed by the "
    "provider. ORVIX interface fee schedule is blocked pending counsel/finance approval.";
const std::string cardFees =
    "Fees: issuer/programme, delivery, ATM, FX, replacement, inactivity and other card fees are "
    "blocked until approved card terms and fee schedule are final.";
const std::string networkFees =
    "Fees: network gas is paid to validators; protocol interest/liquidation costs follow on-chain "
    "rules; third-party fees may apply; ORVIX interface fee is not final until counsel/finance "
    "approve the schedule.";

const std::string borrowInline =
    "Borrowing can increase debt and liquidation risk. Review health factor, APR and total fees "
    "before signing.";
const std::string capacityInline =
    "This can reduce borrowing capacity. Check liquidation risk and network costs before signing.";
const std::string approvalInline =
    "Approvals let a spender transfer tokens up to the shown amount. Avoid unlimited approvals "
    "unless required.";
const std::string rewardsInline =
    "Rewards are not guaranteed. Review lock-up, token value, smart-contract and tax risk.";
const std::string providerInline =
    "A third-party provider sets eligibility, timing, exchange rate, limits and provider fees.";
// bridge has its own warning but no inline text of its own, so the table gives it this default.
const std::string defaultInline =
    "Review risks, fees, network, amount and recipient before confirming.";

// The same closing paragraph ends every notice, whatever the kind.
const std::string closing =
    "This South African legal pack is a counsel-review draft, not final approval or a licence "
    "claim.";

// Kinds with no row of their own: the callers' "supply" and "repay", a wrong case, an empty
// string, a near miss and an unknown word.
const std::vector<std::string> unlistedKinds = {"supply",  "repay", "Borrow", "",
                                                "borrow ", "PAYIN", "swap"};

// One kind with the three texts it must get; the notice test rebuilds the full message from
// warning and fees.
struct Wording {
  std::string kind;
  std::string warning;
  std::string fees;
  std::string inlineSummary;
};

// Builds a fresh vector on each call, so each test iterates its own copy.
std::vector<Wording> wordingTable() {
  std::vector<Wording> rows = {
      {"borrow", borrowWarning, networkFees, borrowInline},
      {"withdraw", capacityWarning, networkFees, capacityInline},
      {"disable_collateral", capacityWarning, networkFees, capacityInline},
      {"approve", approvalWarning, networkFees, approvalInline},
      {"approve_stake", approvalWarning, networkFees, approvalInline},
      {"stake", rewardsWarning, networkFees, rewardsInline},
      {"unstake", rewardsWarning, networkFees, rewardsInline},
      {"claim_reward", rewardsWarning, networkFees, rewardsInline},
      {"referral", rewardsWarning, networkFees, rewardsInline},
      {"bridge", bridgeWarning, networkFees, defaultInline},
      {"payin", providerWarning, rampFees, providerInline},
      {"payout", providerWarning, rampFees, providerInline},
      {"card", providerWarning, cardFees, providerInline},
  };
  // Unlisted kinds take all three defaults, fee text included, so a kind that falls through gets
  // network fees rather than ramp or card fees.
  for (const std::string& kind : unlistedKinds) {
    rows.push_back({kind, defaultWarning, networkFees, defaultInline});
  }
  return rows;
}

TEST(LegalPack, VersionAndPreferenceKeys) {
  EXPECT_EQ(legalVersion, "za-counsel-draft-2026-07-14");
  EXPECT_EQ(legalAcceptedVersionKey, "legalAcceptedVersion");
  EXPECT_EQ(legalAcceptedAtKey, "legalAcceptedAt");
}

TEST(LegalPack, PagesAreTheWebOriginFollowedByTheirPathsInSheetOrder) {
  struct Page {
    std::string_view title;
    const std::string& url;
    std::string path;
  };
  const Page expected[] = {
      {"Terms", termsURL(), "/terms"},
      {"Privacy", privacyURL(), "/privacy"},
      {"Risk disclosure", riskURL(), "/risk"},
      {"Fee disclosure", feesURL(), "/fees"},
      {"Availability", availabilityURL(), "/availability"},
      {"Support", supportURL(), "/support"},
      {"Security", securityURL(), "/security"},
      {"Audit status", auditURL(), "/audit-status"},
  };
  // Accepts http or https, a host of letters, digits, dots and hyphens, an optional port, and
  // exactly one lower-case path segment that may hold hyphens. "/audit-status" passes, while
  // "/a/b" or a trailing slash fails.
  const std::regex absoluteURL("^https?://[A-Za-z0-9.-]+(:[0-9]+)?/[a-z-]+$");
  const auto pages = legalPages();
  ASSERT_EQ(pages.size(), std::size(expected));
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    // Each URL must be the origin with the path appended directly; an origin ending in a slash
    // would give "//terms", which the pattern rejects.
    EXPECT_EQ(expected[i].url, std::string(webOrigin) + expected[i].path);
    EXPECT_TRUE(std::regex_match(expected[i].url, absoluteURL)) << expected[i].url;
    EXPECT_EQ(pages[i].title, expected[i].title);
    EXPECT_EQ(pages[i].url, expected[i].url);
  }
}

TEST(LegalPack, EveryKindGetsItsOwnWordingOrTheDefault) {
  for (const Wording& row : wordingTable()) {
    SCOPED_TRACE("kind \"" + row.kind + "\"");
    EXPECT_EQ(legalWarning(row.kind), row.warning);
    EXPECT_EQ(feeSummary(row.kind), row.fees);
    EXPECT_EQ(inlineLegalSummary(row.kind), row.inlineSummary);
  }
}

size_t count(const std::string& text, const std::string& part) {
  size_t found = 0;
  // Resumes one past each match, so overlapping matches count: "\n\n\n" holds "\n\n" twice.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST(LegalNotice, IsWarningThenFeesThenTheClosingParagraph) {
  for (const Wording& row : wordingTable()) {
    SCOPED_TRACE("kind \"" + row.kind + "\"");
    const AppNotice notice = legalNotice(row.kind);
    EXPECT_EQ(notice.title(), "Review before continuing");
    EXPECT_EQ(notice.message(), row.warning + "\n\n" + row.fees + "\n\n" + closing);
    // Two blank-line breaks and four newlines in all, 2 × 2, means none of the three texts holds a
    // newline of its own.
    EXPECT_EQ(count(notice.message(), "\n\n"), 2u);
    EXPECT_EQ(count(notice.message(), "\n"), 4u);
  }
}

TEST(LegalNotice, RepayHasTheDefaultWarningAndNetworkFees) {
  const std::string message = legalNotice("repay").message();
  // Splits on the first two blank-line breaks; the second search starts just past the first break
  // so it does not find the same one again.
  const size_t first = message.find("\n\n");
  const size_t second = message.find("\n\n", first + 2);
  // With fewer than two breaks, the substr arithmetic below would be meaningless, so the test
  // stops here.
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(message.substr(0, first), defaultWarning);
  EXPECT_EQ(message.substr(first + 2, second - first - 2), networkFees);
  EXPECT_EQ(message.substr(second + 2), closing);
}

TEST(LegalNotice, EachCallIsANewNoticeWithEqualTexts) {
  const AppNotice first = legalNotice("borrow");
  const AppNotice second = legalNotice("borrow");
  EXPECT_EQ(first.title(), second.title());
  EXPECT_EQ(first.message(), second.message());
  // Equal texts do not make equal notices: each call gets a new id, and the notices compare
  // unequal.
  EXPECT_NE(first.id(), second.id());
  EXPECT_NE(first, second);
}

TEST(AppNotice, HasAFreshIdThatCopiesKeep) {
  // Upper-case RFC 4122 version-4 form: 8-4-4-4-12 hex digits, with the third group starting with
  // 4 and the fourth with 8, 9, A or B.
  const std::regex uuid("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
  const AppNotice notice("Joined", "You are on the list.\n\nWe will write to you.");
  EXPECT_TRUE(std::regex_match(notice.id(), uuid)) << notice.id();
  EXPECT_EQ(notice.title(), "Joined");
  EXPECT_EQ(notice.message(), "You are on the list.\n\nWe will write to you.");

  // A copy keeps the id, so it compares equal, while a separately built twin with the same texts
  // does not.
  const AppNotice copy = notice;  // NOLINT(performance-unnecessary-copy-initialization)
  EXPECT_EQ(copy.id(), notice.id());
  EXPECT_EQ(copy, notice);

  const AppNotice twin("Joined", "You are on the list.\n\nWe will write to you.");
  EXPECT_NE(twin.id(), notice.id());
  EXPECT_NE(twin, notice);
}

}  // namespace
}  // namespace orvix
