#include <gtest/gtest.h>

#include <string>

#include "api/orvix_mobile_api.h"
#include "api/url_reference.h"
#include "api_client_fixture.h"
#include "support/loopback_server.h"

namespace orvix {
namespace {

using testsupport::LoopbackServer;
using testsupport::RecordedRequest;

// 301, 302 and 303 turn the POST into a GET that carries no body and so neither of the headers
// that describe one; 307 and 308 repeat the request as it was.
TEST(ApiRedirect, APostTurnedIntoAGetLosesItsBodyHeaders) {
  for (const int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    LoopbackServer server;
    server.on("POST", "/api/mobile/track",
              [status](const httplib::Request&, httplib::Response& response) {
                response.set_redirect("/api/mobile/v2/track", status);
              });
    server.reply("GET", "/api/mobile/v2/track", 200, "");
    server.reply("POST", "/api/mobile/v2/track", 200, "");

    ASSERT_TRUE(trackBorrow(*clientFor(server.baseURL())));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const RecordedRequest& first = requests[0];
    const RecordedRequest& second = requests[1];
    EXPECT_EQ(second.path, "/api/mobile/v2/track");
    EXPECT_EQ(second.header("Accept"), "application/json");
    EXPECT_EQ(second.header("Origin"), server.baseURL());
    if (status == 307 || status == 308) {
      EXPECT_EQ(second.method, "POST");
      EXPECT_EQ(second.body, first.body);
      EXPECT_EQ(second.header("Content-Type"), "application/json");
      EXPECT_EQ(second.header("Idempotency-Key"), first.header("Idempotency-Key"));
    } else {
      EXPECT_EQ(second.method, "GET");
      EXPECT_TRUE(second.body.empty());
      EXPECT_FALSE(second.header("Content-Type").has_value());
      EXPECT_FALSE(second.header("Idempotency-Key").has_value());
      EXPECT_FALSE(second.header("Content-Length").has_value() &&
                   second.header("Content-Length") != "0");
    }
  }
}

// From a plain-http loopback base a redirect may lead to plain http only on a loopback host, the
// rule for the base itself; anywhere else it is refused before anything is sent there, so neither
// the event's body nor the wallet address in an activity query travels unencrypted.
// "orvix.localhost" stands for any other host: libcurl resolves it to 127.0.0.1 by itself, so a
// request that was wrongly let through would show up at this very server.
TEST(ApiRedirect, PlainHttpOnlyToALoopbackHost) {
  LoopbackServer server;
  const std::string port = std::to_string(server.port());
  const struct {
    std::string target;
    bool followed;
  } cases[] = {
      {"http://orvix.localhost:" + port + "/api/mobile/v2/", false},
      {"http://orvix:secret@orvix.localhost:" + port + "/api/mobile/v2/", false},
      {"ftp://127.0.0.1:" + port + "/api/mobile/v2/", false},
      {"http://localhost:" + port + "/api/mobile/v2/", true},
      {"http://127.0.0.1:" + port + "/api/mobile/v2/", true},
  };
  server.reply("POST", "/api/mobile/v2/track", 200, "");
  server.reply("GET", "/api/mobile/v2/activity", 200, emptyActivity);
  const auto api = clientFor(server.baseURL());
  for (const auto& row : cases) {
    SCOPED_TRACE(row.target);
    server.on("POST", "/api/mobile/track",
              [&row](const httplib::Request&, httplib::Response& response) {
                response.set_redirect(row.target + "track", 307);
              });
    server.on("GET", "/api/mobile/activity",
              [&row](const httplib::Request& request, httplib::Response& response) {
                response.set_redirect(row.target + "activity?walletAddress=" +
                                          request.get_param_value("walletAddress"),
                                      302);
              });
    const size_t before = server.requestCount();

    const auto tracked = trackBorrow(*api);
    const auto loaded = api->activity("0xA11CE");

    const auto requests = server.requests();
    if (row.followed) {
      EXPECT_TRUE(tracked) << tracked.error().description;
      EXPECT_TRUE(loaded) << loaded.error().description;
      EXPECT_EQ(requests.size(), before + 4);
      continue;
    }
    ASSERT_FALSE(tracked);
    ASSERT_FALSE(loaded);
    for (const ApiError& error : {tracked.error(), loaded.error()}) {
      EXPECT_EQ(error.domain, "CURLE");
      EXPECT_EQ(error.code, 1) << error.description;  // CURLE_UNSUPPORTED_PROTOCOL
      EXPECT_EQ(error.description.find("0xA11CE"), std::string::npos) << error.description;
    }
    ASSERT_EQ(requests.size(), before + 2);  // the two first requests, nothing after them
    EXPECT_EQ(requests[before].path, "/api/mobile/track");
    EXPECT_EQ(requests[before + 1].path, "/api/mobile/activity");
  }
}

TEST(ApiRedirect, TargetRule) {
  const struct {
    const char* target;
    bool plainHttpBase;
    bool allowed;
  } cases[] = {
      {"https://api.example/x", false, true},
      {"https://api.example/x", true, true},
      {"http://127.0.0.1:8080/x", true, true},
      {"http://127.9.8.7/x", true, true},
      {"http://localhost/x", true, true},
      {"http://[::1]:8080/x", true, true},
      {"http://127.0.0.1:8080/x", false, false},  // never down from https
      {"http://api.example/x", true, false},
      {"http://10.0.0.1/x", true, false},
      {"http://localhost.api.example/x", true, false},
      {"ftp://127.0.0.1/x", true, false},
      {"file:///etc/passwd", true, false},
      {"not a url", true, false},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(isAllowedRedirectTarget(row.target, row.plainHttpBase), row.allowed)
        << row.target << (row.plainHttpBase ? " from a plain-http base" : " from an https base");
  }
}

// Only 301, 302, 303, 307 and 308 are redirects, as a phone's client has it: any other status,
// "Location" or not, is the response.
TEST(ApiRedirect, OtherStatusesWithALocationAreTheResponse) {
  for (const int status : {300, 304, 305, 306}) {
    SCOPED_TRACE(status);
    LoopbackServer server;
    server.on("GET", "/api/mobile/activity",
              [status](const httplib::Request&, httplib::Response& response) {
                response.status = status;
                response.set_header("Location", "/api/mobile/v2/activity");
                if (status != 304) response.set_content("not followed", "text/plain");
              });
    server.reply("GET", "/api/mobile/v2/activity", 200, emptyActivity);

    const auto result = clientFor(server.baseURL())->activity("0xA11CE");

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().domain, "OrvixMobileAPI");
    EXPECT_EQ(result.error().description, status == 304 ? "" : "not followed");
    EXPECT_EQ(server.requestCount(), 1u);
  }
}

}  // namespace
}  // namespace orvix
