#include "legal/app_notice.h"

#include <utility>

#include "platform/uuid.h"

namespace orvix {

AppNotice::AppNotice(std::string title, std::string message)
    : id_(platform::randomUuid()), title_(std::move(title)), message_(std::move(message)) {}

}  // namespace orvix
