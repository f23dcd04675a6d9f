#include "app/text_scale_setting.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/process.h"
#include "ui/host/desktop_text_scale.h"

namespace orvix {

std::optional<double> textScaleFrom(std::optional<std::string_view> setting) {
  if (!setting || setting->empty()) return std::nullopt;
  double factor = 0;
  const char* const end = setting->data() + setting->size();
  const auto [stop, error] = std::from_chars(setting->data(), end, factor);
  if (error != std::errc() || stop != end || !std::isfinite(factor) || factor <= 0) {
    return std::nullopt;
  }
  return ui::usableTextScale(factor);
}

std::optional<double> textScaleFromEnvironment() {
  return textScaleFrom(platform::environmentVariable("ORVIX_TEXT_SCALE"));
}

}  // namespace orvix
