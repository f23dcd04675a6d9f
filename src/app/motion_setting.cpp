#include "app/motion_setting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/process.h"

namespace orvix {

ui::MotionPreference motionPreferenceFrom(std::optional<std::string_view> setting) {
  if (!setting) return ui::MotionPreference::full;
  std::string lowered(*setting);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  constexpr std::array<std::string_view, 4> on{"1", "true", "yes", "on"};
  return std::find(on.begin(), on.end(), lowered) != on.end() ? ui::MotionPreference::reduced
                                                              : ui::MotionPreference::full;
}

ui::MotionPreference motionPreferenceFromEnvironment() {
  return motionPreferenceFrom(platform::environmentVariable("ORVIX_REDUCE_MOTION"));
}

}  // namespace orvix
