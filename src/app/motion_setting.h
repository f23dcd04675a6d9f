#pragma once

#include <optional>
#include <string_view>

#include "ui/core/motion_preference.h"

namespace orvix {

// How the app moves, from ORVIX_REDUCE_MOTION: "1" (or "true", "yes", "on", in any case) asks for
// reduced motion, as the phone's accessibility setting does; unset, empty or anything else keeps
// full motion.
ui::MotionPreference motionPreferenceFromEnvironment();
ui::MotionPreference motionPreferenceFrom(std::optional<std::string_view> setting);

}  // namespace orvix
