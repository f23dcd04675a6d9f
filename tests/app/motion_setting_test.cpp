/*
 * Checks that motionPreferenceFrom reduces motion only for a yes value matched regardless of case
 * ("1", "TRUE", "yes", "On"), while unset, empty, no-values, unknown text and a leading space
 * leave motion full. It then checks that motionPreferenceFromEnvironment reads
 * ORVIX_REDUCE_MOTION.
 */
#include "app/motion_setting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "support/scoped_environment.h"

namespace orvix {
namespace {

TEST(MotionSetting, OnlyAClearYesReducesMotion) {
  const struct {
    std::optional<std::string_view> setting;
    ui::MotionPreference expected;
  } cases[] = {
      {std::nullopt, ui::MotionPreference::full}, {"", ui::MotionPreference::full},
      {"1", ui::MotionPreference::reduced},       {"TRUE", ui::MotionPreference::reduced},
      {"yes", ui::MotionPreference::reduced},     {"On", ui::MotionPreference::reduced},
      {"0", ui::MotionPreference::full},          {"false", ui::MotionPreference::full},
      {"11", ui::MotionPreference::full},         {" 1", ui::MotionPreference::full},
  };
  for (const auto& c : cases) {
    // An unset setting prints as "(unset)" in the failure message.
    EXPECT_EQ(motionPreferenceFrom(c.setting), c.expected) << c.setting.value_or("(unset)");
  }
  const testsupport::ScopedEnvironment reduce("ORVIX_REDUCE_MOTION", "1");
  EXPECT_EQ(motionPreferenceFromEnvironment(), ui::MotionPreference::reduced);
}

}  // namespace
}  // namespace orvix
