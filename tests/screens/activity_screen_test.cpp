/*
 * Tests for the Activity screen drive it through a ScreenHarness or a ui::TestDriver against a
 * loopback server that answers the activity path, then read what is drawn from the driver's flat
 * node tree. The helpers rows and metrics scan the top layer: a row is found by its icon's font
 * and read from the two text nodes after it, and a metric is found by its bold caption label and
 * read from the node after that. Gate lets a server handler block until the test opens it, so the
 * screen can be inspected while a load is still in flight. WalletSwitcher and SwitcherFixture
 * change the wallet address under a live screen and answer each address differently, which lets
 * tests check failure carry-over and stale loads. The remaining tests cover load deadlines,
 * cancellation on leaving, directional text, very long lists and truncated server text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "design/palette.h"
#include "platform/background_work.h"
#include "screen_harness.h"
#include "screens/activity/activity_screen.h"
#include "support/drip_server.h"
#include "ui/runtime/tree_json.h"
#include "ui/text/text_layout.h"

namespace orvix::testing {
namespace {

// The request-target checks expect this string verbatim as the walletAddress query value.
constexpr const char* activityWallet = "0xA11CE";
// Only the path is compared when filtering requests, so loads for any wallet match it, whatever
// their query string.
constexpr const char* activityPath = "/api/mobile/activity";
// Tall enough to show every row of the fixtures at once.
constexpr ui::Size tallWindow{390, 1400};

// Reads a file from the test data's fixtures directory whole, in binary mode so its bytes reach
// the screen unchanged. A missing file records a failure and the test goes on with whatever text
// was read.
std::string fixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(ORVIX_TEST_DATA) / "fixtures" / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One row as the screen shows it.
struct Row {
  // The first text node after the row's icon.
  std::string title;
  // The second text node after the icon; it is empty when the screen shows no detail, as for a
  // bare event.
  std::string detail;
  // The icon's symbol name, which tells the row's kind apart.
  std::string icon;
  // Defaulted equality compares all three fields, so whole vectors of rows can be checked with
  // EXPECT_EQ.
  bool operator==(const Row&) const = default;
};

// Lets gtest print a mismatched row as its three texts instead of raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
  *os << "{" << row.title << " / " << row.detail << " / " << row.icon << "}";
}

// The rows on screen, top to bottom: each is an icon in the row's type (title 3, black) followed
// by its title and its detail.
std::vector<Row> rows(ui::TestDriver& driver) {
  // Only icons drawn in exactly this font start a row; any other icon on screen is passed over.
  const ui::Font rowIcon = ui::Font::style(ui::TextStyle::title3).weighted(ui::FontWeight::black);
  const std::vector<ui::TreeNode>& nodes = driver.topLayer().nodes;
  std::vector<Row> found;
  // The bound i + 2 < size keeps both following nodes in range, so an icon among the last two
  // nodes is never read as a row. A following node without text reads as "?", which then fails the
  // comparison.
  for (size_t i = 0; i + 2 < nodes.size(); ++i) {
    if (nodes[i].kind != "icon" || nodes[i].font != rowIcon) continue;
    found.push_back(
        {nodes[i + 1].text.value_or("?"), nodes[i + 2].text.value_or("?"), *nodes[i].icon});
  }
  return found;
}

// The values of the three metrics: wallet, orders, events.
std::vector<std::string> metrics(ui::TestDriver& driver) {
  // The labels are searched in a fixed order, so the result always lists wallet, orders and events
  // in that order. A missing label adds nothing, leaving a shorter vector that fails any
  // comparison.
  const std::vector<ui::TreeNode>& nodes = driver.topLayer().nodes;
  std::vector<std::string> values;
  for (const char* label : {"Wallet", "Orders", "Events"}) {
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
      if (nodes[i].kind == "text" && nodes[i].text == label &&
          nodes[i].font == ui::Font::style(ui::TextStyle::caption).weighted(ui::FontWeight::bold)) {
        // The value is whatever node directly follows the label in tree order.
        values.push_back(nodes[i + 1].text.value_or("?"));
        // Stops at the first matching label, so a second text with the same name later in the tree
        // is ignored.
        break;
      }
    }
  }
  return values;
}

// The row shown when no wallet is set.
const Row connectWallet{"Connect wallet", "Activity appears after wallet actions.",
                        "wallet.pass.fill"};
// The row shown while a load is in flight.
const Row loadingRow{"Loading activity", "Checking wallet events and orders.",
                     "arrow.triangle.2.circlepath"};
// The row shown for every failed load: bad status, a not-ok answer, unparsable JSON or a deadline.
const Row unavailable{"Activity unavailable", "Unable to load activity.",
                      "exclamationmark.triangle.fill"};
// The row shown for a successful load that lists nothing.
const Row noActivity{"No activity yet",
                     "Use money, markets, staking, or rewards to create activity.",
                     "list.clipboard.fill"};

// Collects the recorded requests for the activity path in arrival order; requests to any other
// path are dropped.
std::vector<testsupport::RecordedRequest> activityRequests(
    const testsupport::LoopbackServer& server) {
  std::vector<testsupport::RecordedRequest> found;
  for (const testsupport::RecordedRequest& request : server.requests()) {
    if (request.path == activityPath) found.push_back(request);
  }
  return found;
}

// Opens once, for a handler that must hold its answer until the test lets it go.
class Gate {
 public:
  // The flag is set under the lock, so a waiter checking its predicate either sees it or is
  // already waiting when notified. Opening before anyone waits still works, because the predicate
  // is read first.
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    // Notifying after the lock is released spares the woken thread an immediate block on the
    // mutex.
    changed_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    // Gives up after 10 seconds even if never opened, so a test that fails before opening does not
    // hold the server thread indefinitely. The predicate also absorbs spurious wake-ups.
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// With an empty wallet the screen stays locked with zero counts, shows only the connect row, and
// sends no request of any kind.
TEST(ActivityScreen, WithoutAWalletAsksForOneAndRequestsNothing) {
  ScreenHarness app("Activity", "");
  ASSERT_TRUE(app.driver.settle());
  EXPECT_EQ(metrics(app.driver), (std::vector<std::string>{"Locked", "0", "0"}));
  EXPECT_EQ(rows(app.driver), std::vector{connectWallet});
  EXPECT_EQ(app.server.requestCount(), 0u);
}

// One served answer and what the screen must show for it. The name also becomes the test's suffix.
struct ResponseCase {
  const char* name;
  int status;
  std::string body;
  std::vector<std::string> metrics;
  std::vector<Row> rows;
};

// Prints only the case name, so a failure message does not dump the whole body.
void PrintTo(const ResponseCase& c, std::ostream* os) {
  *os << c.name;
}

class ActivityResponse : public ::testing::TestWithParam<ResponseCase> {};

// Each case serves one fixed status and body. The screen must then make exactly one GET carrying
// the wallet as its query, and no request to any other path.
TEST_P(ActivityResponse, ShowsWhatTheServiceReturned) {
  const ResponseCase& c = GetParam();
  // A window tall enough for every row of the fixtures: rows far below a window are not built.
  ScreenHarness app(ScreenHarnessOptions{.destination = "Activity",
                                         .wallet = activityWallet,
                                         .size = tallWindow,
                                         .serve = [&c](testsupport::LoopbackServer& s) {
                                           // Every GET to the path receives the same status and
                                           // body, so a second load would also succeed; the
                                           // request count is what catches one.
                                           s.reply("GET", activityPath, c.status, c.body);
                                         }});
  ASSERT_TRUE(app.driver.settle());
  EXPECT_EQ(metrics(app.driver), c.metrics);
  EXPECT_EQ(rows(app.driver), c.rows);

  const std::vector<testsupport::RecordedRequest> requests = activityRequests(app.server);
  // Asserting here keeps requests[0] in range for the checks that follow.
  ASSERT_EQ(requests.size(), 1u) << "one load per visit";
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, std::string(activityPath) + "?walletAddress=0xA11CE");
  // requestCount counts every path, so a total of one means the screen posted no event alongside
  // the load.
  EXPECT_EQ(app.server.requestCount(), 1u) << "the screen reports no events";
}

// In every wallet case the wallet metric reads Live, even for failures, while the counts stay zero
// unless the load succeeds. The orders fixture gives five orders and no events. The events fixture
// gives one order and ten events, shown as eleven rows with the order first. A not-ok answer fails
// even when it lists events. The final lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Responses, ActivityResponse,
    ::testing::Values(
        ResponseCase{"OnlyOk", 200, R"({"ok":true})", {"Live", "0", "0"}, {noActivity}},
        ResponseCase{"NullEventsEmptyOrders",
                     200,
                     R"({"ok":true,"events":null,"rampOrders":[]})",
                     {"Live", "0", "0"},
                     {noActivity}},
        // An answer that says it failed is a failed load, not a history, whatever it lists; the
        // server's text is not shown.
        ResponseCase{"NotOkIsAFailedLoad",
                     200,
                     R"({"ok":false,"error":"partial","events":[{"id":"e","type":"supply_started",)"
                     R"("createdAt":"2026-07-01"}]})",
                     {"Live", "0", "0"},
                     {unavailable}},
        ResponseCase{"NotOkWithNothingListed",
                     200,
                     R"({"ok":false,"error":"database unavailable"})",
                     {"Live", "0", "0"},
                     {unavailable}},
        ResponseCase{"Orders",
                     200,
                     fixture("activity_orders.json"),
                     {"Live", "5", "0"},
                     {{"Add money order", "250 USD | pending", "banknote.fill"},
                      {"Cash out order", "250 | pending", "building.columns.fill"},
                      {"Card waitlist", "ord-3 | queued", "creditcard.fill"},
                      {"Cash order", "ord-4 | settled", "doc.text.fill"},
                      {"Cash order", "75 | done", "doc.text.fill"}}},
        ResponseCase{
            "OrdersThenEventsWithEveryIconRule",
            200,
            fixture("activity_events.json"),
            {"Live", "1", "10"},
            {{"Cash out order", "1500 ZAR | review", "building.columns.fill"},
             {"Unstake Started", "OVRX | 100 | sent | 2026-07-01T09:30:00Z", "seal.fill"},
             {"Reward Claim Started", "2026-07-01T09:31:00Z", "gift.fill"},
             {"Referral Started", "share | 2026-07-01T09:32:00Z", "gift.fill"},
             {"Card Opened", "screen | 2026-07-01T09:33:00Z", "creditcard.fill"},
             {"Ramp Opened", "2500 | add_money_submit | 2026-07-01T09:34:00Z", "banknote.fill"},
             {"Wallet Connected", "2026-07-01T09:35:00Z", "wallet.pass.fill"},
             {"Staking Opened", "home | 2026-07-01T09:36:00Z", "checkmark.circle.fill"},
             {"Waitlist Submit", "2026-07-01T09:37:00Z", "checkmark.circle.fill"},
             {"Stake Card Reward", "2026-07-01T09:38:00Z", "seal.fill"},
             {"Reward Claim", "", "checkmark.circle.fill"}}},
        ResponseCase{"NumericAmount",
                     200,
                     fixture("activity_numeric_amount.json"),
                     {"Live", "0", "0"},
                     {unavailable}},
        ResponseCase{"ServerError",
                     500,
                     R"({"ok":false,"error":"database unavailable"})",
                     {"Live", "0", "0"},
                     {unavailable}},
        ResponseCase{
            "NotJson", 200, "<html>maintenance</html>", {"Live", "0", "0"}, {unavailable}}),
    [](const auto& info) { return std::string(info.param.name); });

// The Gate holds the server's answer back, so the loading state is still on screen when it is
// read.
TEST(ActivityScreen, ShowsLoadingUntilTheAnswerArrives) {
  Gate answer;
  ScreenHarness app(ScreenHarnessOptions{
      .destination = "Activity",
      .wallet = activityWallet,
      .serve = [&](testsupport::LoopbackServer& s) {
        // The handler runs on the server's thread and blocks there until the test opens the gate.
        s.on("GET", activityPath, [&](const httplib::Request&, httplib::Response& response) {
          answer.wait();
          response.set_content(fixture("activity_orders.json"), "application/json");
        });
      }});
  // Waiting until the server has received the request proves the load started; reading earlier
  // could catch the screen before its load began.
  ASSERT_TRUE(app.server.waitForRequests(1, std::chrono::seconds(10)));
  EXPECT_EQ(metrics(app.driver), (std::vector<std::string>{"Live", "0", "0"}));
  // While loading, the counts read zero and the single loading row replaces any list.
  EXPECT_EQ(rows(app.driver), std::vector{loadingRow});
  // Releases the handler, and settle then waits for the answer to be applied: five orders from the
  // fixture.
  answer.open();
  ASSERT_TRUE(app.driver.settle());
  EXPECT_EQ(metrics(app.driver), (std::vector<std::string>{"Live", "5", "0"}));
  EXPECT_EQ(rows(app.driver).size(), 5u);
}

// The handler never answers within the test. Leaving the screen must therefore cancel the
// transfer, and the cancelled load must change no state.
TEST(ActivityScreen, LeavingDuringASlowLoadCancelsItAndWritesNothingBack) {
  ScreenHarness app(ScreenHarnessOptions{
      .destination = "Activity",
      .wallet = activityWallet,
      .serve = [](testsupport::LoopbackServer& s) {
        s.on("GET", activityPath, [&s](const httplib::Request&, httplib::Response& response) {
          s.waitUntilStopping(std::chrono::seconds(30));  // far past the end of the test
          response.status = 200;
        });
      }});
  ASSERT_TRUE(app.server.waitForRequests(1, std::chrono::seconds(10)));
  EXPECT_EQ(rows(app.driver), std::vector{loadingRow});

  // Switching tabs removes the Activity screen while its load is still blocked on the server.
  ASSERT_TRUE(app.driver.tap("Home"));
  // Cancelling reached the transfer: the worker is free long before the server would answer.
  EXPECT_TRUE(platform::BackgroundWork::shared().waitUntilIdle(std::chrono::seconds(5)));
  // The ended load reports back to the interface thread, which must apply nothing: any write to
  // the departed screen's fields would schedule a redraw.
  const int builds = app.driver.runtime().buildCount();
  // Running one host frame gives a pending result from the ended load its chance to be applied; an
  // applied write would raise the build count.
  app.driver.host().frame();
  EXPECT_EQ(app.driver.runtime().buildCount(), builds);
  // The Portfolio text confirms the tap landed on the Home screen.
  EXPECT_TRUE(app.driver.find("Portfolio")) << "the Home screen is shown";
}

// The Activity screen under a root whose wallet address the test changes, as a wallet connection
// would.
struct WalletSwitcher {
  // Shared with the fixture, so the screen's requests go to its loopback server.
  std::shared_ptr<const OrvixMobileAPI> api;
  // Starts on the first address, so a load begins as soon as the driver is built.
  ui::State<std::string> wallet{"0xA"};

  ui::View body() const {
    // Each call captures the state's binding and one address by value, giving every button an
    // action that writes its own address.
    const auto set = [binding = wallet.binding()](std::string address) {
      return [binding, address] { binding.set(address); };
    };
    // The screen is rebuilt from the state on every body call, so changing the state hands it the
    // new address as a new argument.
    return ui::VStack({ui::HStack({ui::Button("Use B", set("0xB")), ui::Button("Use A", set("0xA")),
                                   ui::Button("Disconnect", set(""))}),
                       ActivityScreen{wallet.get()}})
        .environment(palette(true))
        .environment(AppServices::over(api));
  }
};

// The server is declared before api, so it is already built when api reads its base URL, since
// members are initialised in declaration order.
struct SwitcherFixture {
  testsupport::LoopbackServer server;
  std::shared_ptr<const OrvixMobileAPI> api = std::make_shared<const OrvixMobileAPI>(
      ApiConfiguration{server.baseURL(), "production", std::chrono::seconds(20)});

  // Answers each address with its own handler.
  void answer(std::map<std::string, testsupport::LoopbackServer::Handler> byAddress) {
    // Dispatches on the walletAddress query value. An address with no entry gets nothing set on
    // its response by this handler.
    server.on("GET", activityPath,
              [byAddress](const httplib::Request& request, httplib::Response& response) {
                const auto found = byAddress.find(request.get_param_value("walletAddress"));
                if (found != byAddress.end()) found->second(request, response);
              });
  }
  // Builds a handler that returns a fixed status and JSON body for any request.
  static testsupport::LoopbackServer::Handler with(int status, std::string body) {
    return [status, body](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content(body, "application/json");
    };
  }
};

// The first address answers with the events fixture and the second with a 500. The failure
// replaces the rows with the failure row but keeps the counts of the last success. Disconnecting
// clears both and sends no request.
TEST(ActivityScreenAddress, AFailedLoadKeepsTheListsOfTheLastSuccessfulOne) {
  SwitcherFixture f;
  f.answer({{"0xA", SwitcherFixture::with(200, fixture("activity_events.json"))},
            {"0xB", SwitcherFixture::with(500, "")}});
  // The tall window is needed for all eleven rows to be built.
  ui::TestDriver driver(WalletSwitcher{f.api}, tallWindow);
  ASSERT_TRUE(driver.settle());
  EXPECT_EQ(metrics(driver), (std::vector<std::string>{"Live", "1", "10"}));

  ASSERT_TRUE(driver.tap("Use B"));
  ASSERT_TRUE(driver.settle());
  // The counts one order and ten events survive the failed load.
  EXPECT_EQ(metrics(driver), (std::vector<std::string>{"Live", "1", "10"}));
  EXPECT_EQ(rows(driver), std::vector{unavailable});

  ASSERT_TRUE(driver.tap("Use A"));
  ASSERT_TRUE(driver.settle());
  // Eleven rows are one order plus ten events, so the failure row is gone.
  EXPECT_EQ(rows(driver).size(), 11u) << "a new load clears the failure";

  ASSERT_TRUE(driver.tap("Disconnect"));
  ASSERT_TRUE(driver.settle());
  EXPECT_EQ(metrics(driver), (std::vector<std::string>{"Locked", "0", "0"}));
  EXPECT_EQ(rows(driver), std::vector{connectWallet});

  // All recorded requests, in arrival order and across every path, so an extra load or event would
  // show up here.
  std::vector<std::string> targets;
  for (const testsupport::RecordedRequest& request : f.server.requests()) {
    targets.push_back(request.target);
  }
  EXPECT_EQ(targets, (std::vector<std::string>{"/api/mobile/activity?walletAddress=0xA",
                                               "/api/mobile/activity?walletAddress=0xB",
                                               "/api/mobile/activity?walletAddress=0xA"}));
}

// The first address's handler blocks until the server stops. The switch to the second address
// happens while that load is in flight, and its late result must not replace the second address's
// list.
TEST(ActivityScreenAddress, TheLoadForAnEarlierAddressNeverOverwritesTheNewOne) {
  SwitcherFixture f;
  f.answer({{"0xA",
             [&f](const httplib::Request&, httplib::Response& response) {
               f.server.waitUntilStopping(std::chrono::seconds(30));
               response.set_content(R"({"ok":true})", "application/json");
             }},
            {"0xB", SwitcherFixture::with(200, fixture("activity_orders.json"))}});
  // Built in the default window; five order rows fit in it.
  ui::TestDriver driver(WalletSwitcher{f.api});
  ASSERT_TRUE(f.server.waitForRequests(1, std::chrono::seconds(10)));
  // Still loading for the first address when the switch happens.
  EXPECT_EQ(rows(driver), std::vector{loadingRow});

  ASSERT_TRUE(driver.tap("Use B"));
  // Settling also waits for the load of 0xA, which its cancellation ended.
  ASSERT_TRUE(driver.settle());
  EXPECT_EQ(metrics(driver), (std::vector<std::string>{"Live", "5", "0"}));
  EXPECT_EQ(rows(driver).size(), 5u);
  // The first title comes from the orders fixture, so the shown list is the second address's and
  // not the empty answer of the first.
  EXPECT_EQ(rows(driver).front().title, "Add money order");
  // One request per address: the switch starts one new load and the cancelled one is not retried.
  EXPECT_EQ(f.server.requestCount(), 2u);
}

// A server that keeps the load alive with an interim response or a body byte now and then, each
// well within the request time-out, still ends it at the load's deadline, in the failure state.
TEST(ActivityScreen, ALoadThatNeverEndsFailsAtItsDeadline) {
  using namespace std::chrono_literals;
  // A valid empty answer; if the trickle were ever delivered in full it would parse.
  const std::string body = R"({"ok":true,"events":[],"rampOrders":[]})";
  const struct {
    const char* name;
    testsupport::DripScript script;
  } cases[] = {
      {"interim responses", {testsupport::Misbehaviour::interimForever, 200ms, 30s, ""}},
      {"a body byte at a time",
       {testsupport::Misbehaviour::trickleBody, 200ms, 30s,
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A fresh server, api and driver per case, so a connection from one case cannot affect the
    // next.
    testsupport::DripServer server(row.script);
    const auto api = std::make_shared<const OrvixMobileAPI>(ApiConfiguration{
        .baseURL = server.baseURL(), .requestTimeout = 20s, .activityDeadline = 800ms});
    // The screen is mounted directly, with the same palette and services environment the switcher
    // root uses.
    ui::TestDriver driver(ui::View(ActivityScreen{activityWallet})
                              .environment(palette(true))
                              .environment(AppServices::over(api)),
                          tallWindow);
    ASSERT_TRUE(server.waitForRequests(1, 10s));
    EXPECT_EQ(rows(driver), std::vector{loadingRow});

    // Settling only returns once the load has ended, which here can only be at the deadline.
    ASSERT_TRUE(driver.settle()) << "the load is still going";
    EXPECT_EQ(rows(driver), std::vector{unavailable});
    // A failed load keeps the wallet Live and the counts at zero.
    EXPECT_EQ(metrics(driver), (std::vector<std::string>{"Live", "0", "0"}));
    // The ended load must also close its socket, not merely stop reading it.
    EXPECT_TRUE(server.waitForNoConnections(2s)) << "the ended load left its connection open";
  }
}

// Ten thousand rows: the counts are exact, only the rows near the window exist, and the list
// scrolls to its last row.
// Where a piece of a row's detail is drawn: its leftmost caret position, and whether its
// characters run left to right (each one's caret position right of the one before).
struct Placement {
  // The smallest caret position among the piece's characters.
  double left = 0;
  // Stays true only if every character's caret lies strictly right of the one before it.
  bool forwards = true;
};

// Finds the first occurrence of the piece in the laid-out text. A missing piece records a failure
// and returns the default placement, leaving its other checks meaningless.
Placement placement(const ui::TextLayout& layout, std::string_view piece) {
  const size_t at = layout.text().find(piece);
  EXPECT_NE(at, std::string::npos) << piece << " in " << layout.text();
  Placement found;
  if (at == std::string::npos) return found;
  // UTF-8 continuation bytes have the form 10xxxxxx, so only the lead byte of each character is
  // compared; a caret inside a character has no meaning.
  const auto startsCharacter = [&](size_t i) { return (layout.text()[i] & 0xC0) != 0x80; };
  double last = layout.caretX(at);
  found.left = last;
  // Each character's caret must exceed the previous one. For example carets at 10, 17 and 24 keep
  // forwards true with left 10, while right-to-left letters give falling carets, which clears
  // forwards and leaves left at the last letter.
  for (size_t i = at + 1; i < at + piece.size(); ++i) {
    if (!startsCharacter(i)) continue;
    const double x = layout.caretX(i);
    if (x <= last) found.forwards = false;
    found.left = std::min(found.left, x);
    last = x;
  }
  return found;
}

// A server string holding a right-to-left override or right-to-left letters reads as it would
// alone, and cannot move or turn around the pieces beside it: laid out by the app's own text
// engine, the row's other pieces keep reading forwards, in order, left to right.
TEST(ActivityScreen, DirectionalTextInOnePieceLeavesTheOthersInPlace) {
  const std::string body = R"({"ok":true,
    "rampOrders":[
      {"orderId":"ord-1","flow":"payin","status":"pending","amount":"\u202e250","currency":"USD"}],
    "events":[
      {"id":"ev-1","type":"supply_started","asset":"USDC","amount":"\u202e100",
       "status":"pending","createdAt":"2026-10-02"},
      {"id":"ev-2","type":"supply_started","asset":"\u05e9\u05e7\u05dc","amount":"100",
       "status":"done","createdAt":"2026-10-03"}]})";
  ScreenHarness app(ScreenHarnessOptions{.destination = "Activity",
                                         .wallet = activityWallet,
                                         .size = tallWindow,
                                         .serve = [&body](testsupport::LoopbackServer& s) {
                                           s.reply("GET", activityPath, 200, body);
                                         }});
  ASSERT_TRUE(app.driver.settle());
  const std::vector<Row> shown = rows(app.driver);
  // Three rows: the single order first, then the two events in order.
  ASSERT_EQ(shown.size(), 3u);
  const ui::Font detailFont =
      ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::bold);

  // Cases line up with the shown rows by index.
  const struct {
    const char* row;
    // Each piece must read left to right and start strictly right of the previous piece.
    std::vector<std::string> forwards;  // pieces in their reading order, left to right
    // Only required to appear somewhere in the detail; its direction is not checked.
    std::string other;                  // the piece with the directional text, somewhere between
  } cases[] = {
      {"order", {"USD", "pending"}, "250"},
      {"event with an override", {"USDC", "pending", "2026-10-02"}, "100"},
      {"event with a Hebrew asset", {"100", "done", "2026-10-03"}, "\u05e9\u05e7\u05dc"},
  };
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(cases[i].row);
    const std::string& detail = shown[i].detail;
    // No width limit is given, so the detail lays out on one line unless it breaks itself.
    const auto layout = ui::TextEngine::shared().layout(detail, detailFont, std::nullopt, 0,
                                                        ui::TextAlignment::leading);
    // Caret positions are compared only within one line, so a second line would invalidate the
    // ordering checks.
    ASSERT_EQ(layout->lineCount(), 1) << detail;
    // Starting below zero lets the first piece sit at caret position zero.
    double previous = -1;
    for (const std::string& piece : cases[i].forwards) {
      const Placement at = placement(*layout, piece);
      EXPECT_TRUE(at.forwards) << piece << " reads backwards in " << detail;
      EXPECT_GT(at.left, previous) << piece << " is out of order in " << detail;
      previous = at.left;
    }
    EXPECT_NE(detail.find(cases[i].other), std::string::npos) << detail;
  }
  // The asset keeps the first place in the line though it reads right to left.
  const auto hebrew = ui::TextEngine::shared().layout(shown[2].detail, detailFont, std::nullopt, 0,
                                                      ui::TextAlignment::leading);
  // In the Hebrew row the asset comes first in the detail, so its leftmost caret must lie left of
  // the amount's.
  EXPECT_LT(placement(*hebrew, "\u05e9\u05e7\u05dc").left, placement(*hebrew, "100").left);
}

TEST(ActivityScreen, ALongListStaysUsable) {
  nlohmann::json events = nlohmann::json::array();
  // Each amount is its index, so every detail is distinct and the first and last rows can be told
  // apart.
  for (int i = 0; i < 10000; ++i) {
    events.push_back({{"id", "ev-" + std::to_string(i)},
                      {"type", "supply_started"},
                      {"amount", std::to_string(i)},
                      {"createdAt", "2026-07-01"}});
  }
  const std::string body = nlohmann::json{{"ok", true}, {"events", events}}.dump();
  ScreenHarness app(ScreenHarnessOptions{.destination = "Activity",
                                         .wallet = activityWallet,
                                         .serve = [&body](testsupport::LoopbackServer& s) {
                                           s.reply("GET", activityPath, 200, body);
                                         }});
  ASSERT_TRUE(app.driver.settle());
  // Ten thousand events with no orders.
  EXPECT_EQ(metrics(app.driver), (std::vector<std::string>{"Live", "0", "10000"}));
  const std::vector<Row> first = rows(app.driver);
  ASSERT_FALSE(first.empty());
  // Far fewer than ten thousand rows exist in the tree, only those near the window.
  EXPECT_LT(first.size(), 40u);
  // A supply_started type becomes the title "Supply Started", and with no asset or status the
  // detail is just amount and date.
  EXPECT_EQ(first.front(), (Row{"Supply Started", "0 | 2026-07-01", "checkmark.circle.fill"}));

  // A scroll far beyond any content height must stop at the end of the list.
  app.driver.runtime().scrollWheel({195, 400}, 0, 1e9);
  const std::vector<Row> last = rows(app.driver);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back(), (Row{"Supply Started", "9999 | 2026-07-01", "checkmark.circle.fill"}));
  const std::optional<ui::TreeNode> end = app.driver.find("9999 | 2026-07-01");
  ASSERT_TRUE(end);
  // 844 matches the 390 by 844 windows built elsewhere in these tests.
  EXPECT_LT(end->frame.maxY(), 844) << "the last row is on screen, above the bottom bar";
}

// Server texts of any length keep a row a row: the title stops at two lines and the detail at
// three, each ending in "…", and the next row follows on screen.
TEST(ActivityScreen, ARowShowsAtMostAFewLinesOfAServerText) {
  nlohmann::json events = nlohmann::json::array();
  // The title comes from the type: its first letter is capitalised, so the node text is "X"
  // followed by 9999 lower-case x.
  events.push_back({{"id", "long"},
                    {"type", std::string(10000, 'x')},
                    {"amount", std::string(5000, '9')},
                    {"createdAt", "2026-07-01"}});
  // A short event after the long one; it must still be on screen.
  events.push_back({{"id", "next"}, {"type", "supply_started"}, {"createdAt", "2026-07-02"}});
  const std::string body = nlohmann::json{{"ok", true}, {"events", events}}.dump();
  ScreenHarness app(ScreenHarnessOptions{.destination = "Activity",
                                         .wallet = activityWallet,
                                         .serve = [&body](testsupport::LoopbackServer& s) {
                                           s.reply("GET", activityPath, 200, body);
                                         }});
  ASSERT_TRUE(app.driver.settle());
  // The node keeps the full text, and the truncated flag records that the drawing is cut.
  const std::optional<ui::TreeNode> title = app.driver.find("X" + std::string(9999, 'x'));
  const std::optional<ui::TreeNode> detail =
      app.driver.find(std::string(5000, '9') + " | 2026-07-01");
  ASSERT_TRUE(title && detail);
  EXPECT_TRUE(title->truncated);
  EXPECT_TRUE(detail->truncated);
  const ui::Font titleFont =
      ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black);
  const ui::Font detailFont =
      ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::bold);
  // The height of a one-character layout gives one line's height in that font.
  const double titleLine =
      ui::TextEngine::shared().layout("X", titleFont, {}, 0, {})->size().height;
  const double detailLine =
      ui::TextEngine::shared().layout("9", detailFont, {}, 0, {})->size().height;
  // Two title lines and three detail lines, within half a point.
  EXPECT_NEAR(title->frame.height(), 2 * titleLine, 0.5);
  EXPECT_NEAR(detail->frame.height(), 3 * detailLine, 0.5);
  // The title stays inside the 390-point window width.
  EXPECT_LE(title->frame.maxX(), 390);
  const std::optional<ui::TreeNode> next = app.driver.find("Supply Started");
  ASSERT_TRUE(next);
  EXPECT_LT(next->frame.maxY(), 844) << "the next row is on screen, above the bottom bar";
}

}  // namespace
}  // namespace orvix::testing
