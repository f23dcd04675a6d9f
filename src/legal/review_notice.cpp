#include "legal/review_notice.h"

#include <utility>

#include "legal/legal_pack.h"

namespace orvix {

AppNotice reviewNotice(std::string title, std::string_view kind, std::string_view closing) {
  std::string message = legalWarning(kind);
  message.append("\n\n").append(feeSummary(kind)).append("\n\n").append(closing);
  return AppNotice(std::move(title), std::move(message));
}

}  // namespace orvix
