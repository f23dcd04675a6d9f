#pragma once

#include <string>
#include <string_view>

#include "legal/app_notice.h"

namespace orvix {

// The notice a bank or card form raises on submit: the risk warning of `kind`, its fee statement
// and the form's own closing paragraph, three paragraphs separated by blank lines. The same two
// middle pieces as `legalNotice`, under the form's own title and closing. A fresh notice (new id)
// on every call, so submitting twice shows two alerts.
AppNotice reviewNotice(std::string title, std::string_view kind, std::string_view closing);

}  // namespace orvix
