#pragma once

#include <array>
#include <string>
#include <string_view>

#include "legal/app_notice.h"

namespace orvix {

// The legal pack: its version, the preference keys that remember its acceptance, its public pages
// and the wording shown before each kind of action.
//
// The pack counts as accepted when the string stored under `legalAcceptedVersionKey` equals
// `legalVersion`, so a new version re-prompts every user once. Accepting stores `legalVersion`
// there and the wall-clock time (seconds since 1970, a number) under `legalAcceptedAtKey`.
inline constexpr std::string_view legalVersion = "za-counsel-draft-2026-07-14";
inline constexpr std::string_view legalAcceptedVersionKey = "legalAcceptedVersion";
inline constexpr std::string_view legalAcceptedAtKey = "legalAcceptedAt";

// The public legal pages: the build-time web origin (`orvix::webOrigin`, checked at configure time
// to be scheme://host[:port]) followed by a fixed path. Each is built once; the references stay
// valid for the life of the process.
const std::string& termsURL();
const std::string& privacyURL();
const std::string& riskURL();
const std::string& feesURL();
const std::string& availabilityURL();
const std::string& supportURL();
const std::string& securityURL();
const std::string& auditURL();

// The eight pages in the order, and with the titles, that the legal sheet lists them.
struct LegalPage {
  std::string_view title;
  std::string_view url;  // one of the URLs above
};
std::array<LegalPage, 8> legalPages();

// Action kinds ("borrow", "payin", "claim_reward", ...) are matched exactly and case-sensitively;
// a kind that has no wording of its own ("supply", "repay", "Borrow", "") takes the default.

// The risk warning of an action kind.
std::string legalWarning(std::string_view kind);
// The fee statement of an action kind.
std::string feeSummary(std::string_view kind);
// The short line shown inside forms. "bridge" has no line of its own here and takes the default.
std::string inlineLegalSummary(std::string_view kind);
// The notice a screen shows before an action: the kind's warning, its fee statement and the
// pack's closing paragraph, three paragraphs separated by blank lines. A new notice (fresh id)
// on every call.
AppNotice legalNotice(std::string_view kind);

}  // namespace orvix
