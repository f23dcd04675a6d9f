// Bytes that are not UTF-8, typed or pasted into a form, still reach the service: the field takes
// them in as U+FFFD, so the event that carries the amount is valid JSON.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "screen_harness.h"
#include "screen_reading.h"

namespace orvix::testing {
namespace {

constexpr const char* amountPrompt = "How much do you want to add?";

struct BytesCase {
  const char* name;
  bool pasted;  // else typed
  std::string bytes;
  std::string amount;  // what the field shows and the event carries
};

void PrintTo(const BytesCase& c, std::ostream* os) {
  *os << c.name;
}

class AmountBytes : public ::testing::TestWithParam<BytesCase> {};

TEST_P(AmountBytes, ReachTheServiceAsReplacementCharacters) {
  const BytesCase& c = GetParam();
  ScreenHarness app("Money", "0xA11CE");
  if (c.pasted) {
    app.driver.services().clipboard = c.bytes;
    ASSERT_TRUE(app.driver.type(amountPrompt, ""));
    app.driver.key(ui::Key::paste);
  } else {
    ASSERT_TRUE(app.driver.type(amountPrompt, c.bytes));
  }
  EXPECT_EQ(fieldText(app.driver, amountPrompt), c.amount);

  ASSERT_TRUE(app.driver.tap("Add money", 3));
  ASSERT_TRUE(app.services.tracker->waitUntilSent(std::chrono::seconds(10)));
  std::vector<std::string> sent;
  for (const testsupport::RecordedRequest& request : app.server.requests()) {
    if (request.method != "POST") continue;
    const nlohmann::json body = nlohmann::json::parse(request.body);  // throws on bad JSON
    if (body.contains("amount")) sent.push_back(body["amount"].get<std::string>());
  }
  EXPECT_EQ(sent, std::vector{c.amount}) << "the submit's event arrived, with the amount shown";
}

INSTANTIATE_TEST_SUITE_P(
    Doors, AmountBytes,
    ::testing::Values(BytesCase{"TypedByte", false,
                                "1\xff"
                                "00",
                                "1\uFFFD00"},
                      BytesCase{"TypedCutShort", false, "25\xe2\x82", "25\uFFFD\uFFFD"},
                      BytesCase{"PastedLeadByte", true, "\xc3(250", "\uFFFD(250"},
                      BytesCase{"PastedSurrogate", true,
                                "9\xed\xa0\x80"
                                "9",
                                "9\uFFFD\uFFFD\uFFFD9"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvix::testing
