/*
 * Checks textScaleFrom: a plain positive decimal becomes the factor, clamped to the range 0.5 to 3
 * (10 gives 3, 0.1 gives 0.5). Unset, empty, zero, negative, non-numeric, suffixed, space-led, nan
 * and inf settings give no factor.
 */
#include "app/text_scale_setting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvix {
namespace {

TEST(TextScaleSetting, ReadsAFactorAndIgnoresWhatIsNone) {
  const struct {
    std::optional<std::string> setting;
    std::optional<double> factor;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"1.5", 1.5},
      {"1", 1},
      {"0.8", 0.8},
      {"2.75", 2.75},
      {"10", 3},
      {"0.1", 0.5},
      {"0", std::nullopt},
      {"-1.5", std::nullopt},
      {"large", std::nullopt},
      {"1.5x", std::nullopt},
      {" 1.5", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const auto& c : cases) {
    // Views the case's own string, which outlives the call, so the parser sees the same text as
    // the table.
    const std::optional<std::string_view> setting =
        c.setting ? std::optional<std::string_view>(*c.setting) : std::nullopt;
    EXPECT_EQ(textScaleFrom(setting), c.factor) << c.setting.value_or("(unset)");
  }
}

}  // namespace
}  // namespace orvix
