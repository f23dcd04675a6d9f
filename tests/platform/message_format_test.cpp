#include "platform/message_format.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(MessageFormat, FillsPlaceholdersInOrderOrByNumber) {
  struct Case {
    const char* format;
    std::string expected;
  };
  // Two values throughout: "USDT" and "4.2%".
  const Case cases[] = {
      {"%s position", "USDT position"},
      {"Markt f\u00FCr %s", "Markt f\u00FCr USDT"},
      {"%s at %s", "USDT at 4.2%"},
      // A translation may put the values in another order.
      {"%2$s bei %1$s", "4.2% bei USDT"},
      {"%1$s, %1$s", "USDT, USDT"},
      // Values are put in as given: a percent sign inside one is not read again.
      {"%2$s%%", "4.2%%"},
      {"100%% %s", "100% USDT"},
      {"no placeholders", "no placeholders"},
      {"", ""},
      // What is not a placeholder with a value stays as written.
      {"%s %s %s", "USDT 4.2% %s"},
      {"%3$s", "%3$s"},
      {"%d items", "%d items"},
      {"%1s", "%1s"},
      {"ends with %", "ends with %"},
      {"%0$s", "%0$s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatted(c.format, {"USDT", "4.2%"}), c.expected) << c.format;
  }
}

}  // namespace
}  // namespace platform
