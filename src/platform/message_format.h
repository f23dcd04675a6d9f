#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Fills a translated sentence's placeholders with `values`, already in their given form. "%s"
// takes the next value in order; "%1$s", "%2$s", ... take the value of that number, so a
// translation may put them in another order; "%%" is a percent sign. These are the printf forms
// that xgettext marks as c-format, so msgfmt --check holds every translation to the same
// placeholders as its original. A placeholder without a value, or any other use of "%", is kept
// as written.
std::string formatted(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace platform
