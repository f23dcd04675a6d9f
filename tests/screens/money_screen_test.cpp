#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legal/legal_pack.h"
#include "screen_harness.h"
#include "screen_reading.h"
#include "ui/runtime/tree_json.h"

namespace orvix::testing {
namespace {

// Each event goes out as a request of its own, so two sent close together may reach the server in
// either order.
using ::testing::UnorderedElementsAreArray;

constexpr const char* moneyWallet = "0xA11CE";

nlohmann::json rampOpened(const std::string& status) {
  return {{"walletAddress", moneyWallet},
          {"type", "ramp_opened"},
          {"status", status},
          {"source", "ios"},
          {"environment", "production"}};
}

nlohmann::json rampSubmitted(const std::string& amount, const std::string& status) {
  nlohmann::json event = rampOpened(status);
  event["amount"] = amount;
  return event;
}

// The switch is the first "Add money" / "Cash out" in reading order (the form's header and
// button repeat the words further down).
void choose(ScreenHarness& app, const char* segment) {
  ASSERT_TRUE(app.driver.tap(segment)) << segment;
}

TEST(MoneyScreen, OpensOnMoneyInWithItsSummaryAndTheMiddlePresetChosen) {
  ScreenHarness app("Money", moneyWallet);
  ui::TestDriver& driver = app.driver;
  EXPECT_EQ(selectedSegment(driver), "Add money");
  EXPECT_TRUE(driver.find("wallet.pass.fill", 2)) << "the header's wallet button, then the card's";
  EXPECT_TRUE(driver.find("Money in"));
  EXPECT_TRUE(driver.find("Add from your bank to your wallet."));
  EXPECT_TRUE(driver.find("Bank"));
  EXPECT_EQ(fieldText(driver, "How much do you want to add?"), "2500");
  EXPECT_FALSE(fieldText(driver, "How much do you want to cash out?")) << "one form at a time";
  EXPECT_EQ(app.postedEvents(), std::vector{rampOpened("add_money")});
}

TEST(MoneyScreen, EachChangeOfDirectionReportsTheNewDirection) {
  ScreenHarness app("Money", moneyWallet);
  EXPECT_EQ(app.postedEvents(), std::vector{rampOpened("add_money")});

  choose(app, "Cash out");
  EXPECT_EQ(selectedSegment(app.driver), "Cash out");
  EXPECT_TRUE(app.driver.find("building.columns.fill"));
  EXPECT_TRUE(app.driver.find("Money out"));
  EXPECT_TRUE(app.driver.find("Cash out from your wallet to your bank."));
  EXPECT_FALSE(app.driver.find("Money in"));
  EXPECT_EQ(fieldText(app.driver, "How much do you want to cash out?"), "1500");
  EXPECT_THAT(app.postedEvents(),
              UnorderedElementsAreArray({rampOpened("add_money"), rampOpened("cash_out")}));

  choose(app, "Add money");
  EXPECT_EQ(fieldText(app.driver, "How much do you want to add?"), "2500");
  EXPECT_THAT(app.postedEvents(),
              UnorderedElementsAreArray(
                  {rampOpened("add_money"), rampOpened("cash_out"), rampOpened("add_money")}));
}

TEST(MoneyScreen, ReselectingTheChosenSegmentOrRedrawingReportsNothing) {
  ScreenHarness app("Money", moneyWallet);
  choose(app, "Add money");
  ASSERT_TRUE(app.driver.tap("sun.max.fill")) << "a new appearance rebuilds the whole screen";
  ASSERT_TRUE(app.driver.type("Full name", "Ada")) << "typing rebuilds it too";
  choose(app, "Cash out");
  choose(app, "Cash out");
  EXPECT_THAT(app.postedEvents(),
              UnorderedElementsAreArray({rampOpened("add_money"), rampOpened("cash_out")}));
}

struct SubmitCase {
  const char* name;
  const char* direction;  // the segment to show first
  const char* amountField;
  std::optional<std::string> typed;   // typed into the amount field, replacing it
  std::optional<std::string> preset;  // or a preset tapped
  const char* button;
  std::string sentAmount;
  const char* status;
  const char* title;
  const char* kind;
  const char* closing;
};

void PrintTo(const SubmitCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr const char* moneyInClosing =
    "This iOS build captures money-in intent. The next build step is wiring it to the approved "
    "provider API.";
constexpr const char* moneyOutClosing =
    "This iOS build captures money-out intent. The next build step is wiring it to the approved "
    "provider API.";

class MoneySubmit : public ::testing::TestWithParam<SubmitCase> {};

TEST_P(MoneySubmit, ReportsTheAmountAsTypedAndRaisesTheFormsReview) {
  const SubmitCase& c = GetParam();
  ScreenHarness app("Money", moneyWallet);
  choose(app, c.direction);
  if (c.typed) {
    ASSERT_TRUE(app.driver.type(c.amountField, *c.typed));
  }
  if (c.preset) {
    ASSERT_TRUE(app.driver.tap(*c.preset));
  }
  ASSERT_TRUE(app.driver.tap(c.button, 3)) << "the switch and the form's header come first";

  const std::vector<nlohmann::json> events = app.postedEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), rampSubmitted(c.sentAmount, c.status));

  const std::optional<ui::AlertContent> alert = shownAlert(app.driver);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, c.title);
  EXPECT_EQ(paragraphs(alert->message),
            (std::vector<std::string>{legalWarning(c.kind), feeSummary(c.kind), c.closing}));
  EXPECT_EQ(alert->button, "OK");

  // Nothing is cleared: the same amount is still there behind the alert.
  ASSERT_TRUE(app.driver.dismiss());
  EXPECT_EQ(fieldText(app.driver, c.amountField), c.sentAmount);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MoneySubmit,
    ::testing::Values(SubmitCase{"AddMoneyAsOpened", "Add money", "How much do you want to add?",
                                 std::nullopt, std::nullopt, "Add money", "2500",
                                 "add_money_submit", "Review money in", "payin", moneyInClosing},
                      SubmitCase{"AddMoneyPreset", "Add money", "How much do you want to add?",
                                 std::nullopt, "5000", "Add money", "5000", "add_money_submit",
                                 "Review money in", "payin", moneyInClosing},
                      SubmitCase{"AddMoneyCleared", "Add money", "How much do you want to add?", "",
                                 std::nullopt, "Add money", "", "add_money_submit",
                                 "Review money in", "payin", moneyInClosing},
                      SubmitCase{"CashOutPreset", "Cash out", "How much do you want to cash out?",
                                 std::nullopt, "1000", "Cash out", "1000", "cash_out_submit",
                                 "Review money out", "payout", moneyOutClosing},
                      SubmitCase{"CashOutNotANumber", "Cash out",
                                 "How much do you want to cash out?", "about 1,5k", std::nullopt,
                                 "Cash out", "about 1,5k", "cash_out_submit", "Review money out",
                                 "payout", moneyOutClosing}),
    [](const auto& info) { return std::string(info.param.name); });

// Amounts reach the service byte for byte, inside valid JSON, whatever they hold.
struct AmountText {
  const char* name;
  std::string text;
};

void PrintTo(const AmountText& c, std::ostream* os) {
  *os << c.name;
}

// A paste of 10 000 characters (code points), most of them more than one byte long.
std::string tenThousandCharacters() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "Zo\u00eb\U0001f4b8 ";
  return text;
}

class MoneyAmountText : public ::testing::TestWithParam<AmountText> {};

TEST_P(MoneyAmountText, TravelsExactlyAsTyped) {
  const std::string& typed = GetParam().text;
  ScreenHarness app("Money", moneyWallet);
  ASSERT_TRUE(app.driver.type("How much do you want to add?", typed));
  ASSERT_TRUE(app.driver.tap("Add money", 3));
  ASSERT_TRUE(app.driver.dismiss());
  ASSERT_TRUE(app.driver.tap("Add money", 3));

  ASSERT_TRUE(app.services.tracker->waitUntilSent(std::chrono::seconds(10)));
  std::vector<std::string> sent;
  for (const testsupport::RecordedRequest& request : app.server.requests()) {
    if (request.method != "POST") continue;
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    const nlohmann::json body = nlohmann::json::parse(request.body);  // throws on bad JSON
    if (body.contains("amount")) sent.push_back(body["amount"].get<std::string>());
  }
  EXPECT_EQ(sent, (std::vector<std::string>{typed, typed})) << "two submits, two events";
}

INSTANTIATE_TEST_SUITE_P(Texts, MoneyAmountText,
                         ::testing::Values(AmountText{"Spaces", "  2 500  "},
                                           AmountText{"JsonSpecials", "1\t000\"\\ \u0001"},
                                           AmountText{"NonAscii", "٣٬٥٠٠ ₹ Ünïcödé"},
                                           AmountText{"Emoji", "💸 1000 👍🏽"},
                                           AmountText{"TenThousandCharacterPaste",
                                                      tenThousandCharacters()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoneyScreen, NameAndPhoneAreSharedWhileEachFormKeepsItsOwnDetails) {
  ScreenHarness app("Money", moneyWallet);
  ui::TestDriver& driver = app.driver;
  ASSERT_TRUE(driver.type("How much do you want to add?", "777"));
  ASSERT_TRUE(driver.type("Full name", "Zoë Ndlovu"));
  ASSERT_TRUE(driver.type("Email address", "zoe@example.org"));
  ASSERT_TRUE(driver.type("Mobile number", "+27 82 555 0101"));

  choose(app, "Cash out");
  EXPECT_EQ(fieldText(driver, "How much do you want to cash out?"), "1500");
  EXPECT_EQ(fieldText(driver, "Account holder"), "Zoë Ndlovu");
  EXPECT_EQ(fieldText(driver, "Mobile number"), "+27 82 555 0101");
  ASSERT_TRUE(driver.type("Account holder", "Zoë N. Ndlovu"));
  ASSERT_TRUE(driver.type("Account number", "62001234567"));
  ASSERT_TRUE(driver.type("Bank routing code", "250655"));

  choose(app, "Add money");
  EXPECT_EQ(fieldText(driver, "How much do you want to add?"), "777");
  EXPECT_EQ(fieldText(driver, "Full name"), "Zoë N. Ndlovu");
  EXPECT_EQ(fieldText(driver, "Email address"), "zoe@example.org");
  EXPECT_EQ(fieldText(driver, "Mobile number"), "+27 82 555 0101");

  choose(app, "Cash out");
  EXPECT_EQ(fieldText(driver, "Account number"), "62001234567");
  EXPECT_EQ(fieldText(driver, "Bank routing code"), "250655");

  // None of the details leaves the device.
  ASSERT_TRUE(driver.tap("Cash out", 3));
  for (const nlohmann::json& event : app.postedEvents()) {
    const std::string text = event.dump();
    for (const char* detail : {"Zo", "example.org", "555", "62001234567", "250655"}) {
      EXPECT_EQ(text.find(detail), std::string::npos) << detail << " in " << text;
    }
  }
}

TEST(MoneyScreen, ANewVisitStartsAfreshAndReportsTheOpeningAgain) {
  ScreenHarness app("Money", moneyWallet);
  ui::TestDriver& driver = app.driver;
  ASSERT_TRUE(driver.type("Full name", "Ada"));
  ASSERT_TRUE(driver.tap("5000"));
  choose(app, "Cash out");
  ASSERT_TRUE(driver.type("How much do you want to cash out?", "42"));
  ASSERT_TRUE(driver.type("Account number", "123"));

  ASSERT_TRUE(driver.tap("Home"));
  ASSERT_TRUE(driver.tap("Money", 2)) << "the Money tab, below Home's Money tile";
  EXPECT_EQ(selectedSegment(driver), "Add money");
  EXPECT_EQ(fieldText(driver, "How much do you want to add?"), "2500");
  EXPECT_EQ(fieldText(driver, "Full name"), "");
  choose(app, "Cash out");
  EXPECT_EQ(fieldText(driver, "How much do you want to cash out?"), "1500");
  EXPECT_EQ(fieldText(driver, "Account holder"), "");
  EXPECT_EQ(fieldText(driver, "Account number"), "");

  EXPECT_THAT(app.postedEvents(),
              UnorderedElementsAreArray({rampOpened("add_money"), rampOpened("cash_out"),
                                         rampOpened("add_money"), rampOpened("cash_out")}));
}

TEST(MoneyScreen, WithoutAWalletNothingIsSentAndTheReviewStillShows) {
  ScreenHarness app("Money", "");
  choose(app, "Cash out");
  choose(app, "Add money");
  ASSERT_TRUE(app.driver.tap("Add money", 3));
  const std::optional<ui::AlertContent> alert = shownAlert(app.driver);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Review money in");
  ASSERT_TRUE(app.driver.dismiss());
  ASSERT_TRUE(app.driver.tap("Add money", 3));
  EXPECT_TRUE(shownAlert(app.driver)) << "a second submit raises a second notice";
  EXPECT_TRUE(app.postedEvents().empty());
  EXPECT_EQ(app.server.requestCount(), 0u);
}

}  // namespace
}  // namespace orvix::testing
