// Interim responses (1xx): those that a final response follows are passed over; one that is the
// last thing the server says is a failed request of the client's own, naming the status.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "api/orvix_mobile_api.h"
#include "api_client_fixture.h"
#include "support/drip_server.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using testsupport::DripScript;
using testsupport::DripServer;
using testsupport::Misbehaviour;

const std::string switching =
    "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n";
const std::string activityAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 11\r\n\r\n"
    R"({"ok":true})";

TEST(InterimResponse, OneThatEndsTheExchangeIsAnErrorNamingItsStatus) {
  const struct {
    const char* name;
    Misbehaviour misbehaviour;
    std::string response;
    const char* status;
  } cases[] = {
      {"101 and then another protocol's bytes", Misbehaviour::whole,
       switching + std::string("\x81\x05hello", 7), "101"},
      {"101 and then nothing, the connection held open", Misbehaviour::whole, switching, "101"},
      {"101 and then the connection closed", Misbehaviour::wholeThenClose, switching, "101"},
      {"100 and then the connection closed", Misbehaviour::wholeThenClose,
       "HTTP/1.1 100 Continue\r\n\r\n", "100"},
      {"102 twice and then the connection closed", Misbehaviour::wholeThenClose,
       "HTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n", "102"},
  };
  for (const auto& row : cases) {
    for (const bool track : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (track ? ", track" : ", activity"));
      DripServer server(DripScript{row.misbehaviour, 50ms, 10s, row.response});
      // A request time-out far longer than the wait for the test: the answer comes from the
      // status, not from a silence.
      const auto api = clientFor(server.baseURL(), 30s);

      const auto started = std::chrono::steady_clock::now();
      const ApiError error = track ? trackBorrow(*api).error() : api->activity("0xA11CE").error();

      EXPECT_EQ(error.domain, "OrvixMobileAPI") << error.description;
      EXPECT_EQ(error.code, 1);
      EXPECT_NE(error.description.find(row.status), std::string::npos) << error.description;
      EXPECT_EQ(error.description.find("bytes kept"), std::string::npos) << error.description;
      EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    }
  }
}

// Interim responses before the final one change nothing.
TEST(InterimResponse, OnesBeforeTheFinalResponseArePassedOver) {
  DripServer server(
      DripScript{Misbehaviour::whole, 50ms, 10s,
                 "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n" + activityAnswer});

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_TRUE(result) << result.error().description;
  EXPECT_TRUE(result->ok);
}

}  // namespace
}  // namespace orvix
