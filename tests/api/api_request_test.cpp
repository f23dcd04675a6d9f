#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <regex>
#include <string>
#include <thread>

#include "api/orvix_mobile_api.h"
#include "api_client_fixture.h"
#include "platform/background_work.h"
#include "support/loopback_server.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using testsupport::LoopbackServer;
using testsupport::RecordedRequest;
using Clock = std::chrono::steady_clock;

TEST(ApiRequest, TrackPostsJsonWithEveryHeader) {
  LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 200, R"({"ok":true})");
  const auto api = clientFor(server.baseURL());

  ASSERT_TRUE(trackBorrow(*api));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/api/mobile/track");
  for (const char* name : {"Accept", "Origin", "Content-Type", "Idempotency-Key"}) {
    EXPECT_EQ(request.headerCount(name), 1u) << name;
  }
  EXPECT_EQ(request.header("Accept"), "application/json");
  EXPECT_EQ(request.header("Origin"), server.baseURL());
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  const std::regex key("^ios:[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
  EXPECT_TRUE(std::regex_match(request.header("Idempotency-Key").value_or(""), key))
      << request.header("Idempotency-Key").value_or("(none)");
  EXPECT_FALSE(request.header("Expect").has_value());

  const auto body = nlohmann::json::parse(request.body);
  EXPECT_EQ(body, nlohmann::json::parse(R"({"walletAddress":"0xA11CE","type":"borrow_started",
      "asset":"USDC","status":"markets","source":"ios","environment":"production"})"));
}

TEST(ApiRequest, EveryTrackCarriesItsOwnIdempotencyKey) {
  LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 200, "");
  const auto api = clientFor(server.baseURL());

  ASSERT_TRUE(trackBorrow(*api));
  ASSERT_TRUE(trackBorrow(*api));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, requests[1].body);
  EXPECT_NE(requests[0].header("Idempotency-Key"), requests[1].header("Idempotency-Key"));
}

TEST(ApiRequest, ActivitySendsNoBodyHeaders) {
  LoopbackServer server;
  server.reply("GET", "/api/mobile/activity", 200, emptyActivity);
  const auto api = clientFor(server.baseURL());

  ASSERT_TRUE(api->activity("0xA11CE"));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/api/mobile/activity?walletAddress=0xA11CE");
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
  EXPECT_EQ(requests[0].header("Origin"), server.baseURL());
  EXPECT_FALSE(requests[0].header("Content-Type").has_value());
  EXPECT_FALSE(requests[0].header("Idempotency-Key").has_value());
  EXPECT_TRUE(requests[0].body.empty());
}

// The path of every request replaces whatever path the base has; "Origin" is the base string with
// its slashes trimmed, path included.
TEST(ApiRequest, BaseFormsKeepTheApiPathsAndTrimTheOrigin) {
  LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 200, "");
  server.reply("GET", "/api/mobile/activity", 200, emptyActivity);
  const std::string origin = server.baseURL();
  const auto withUser = [&server](const std::string& userInformation,
                                  const std::string& slashes = "//") {
    return "http:" + slashes + userInformation + "127.0.0.1:" + std::to_string(server.port());
  };
  const struct {
    std::string base;
    std::string expectedOrigin;
  } cases[] = {
      {origin, origin},
      {origin + "/", origin},
      {origin + "//", origin},
      {origin + "/mobile/v2/", origin + "/mobile/v2"},
      {origin + "/mobile/v2", origin + "/mobile/v2"},
      // User information never reaches the Origin; everything else of the base does.
      {withUser("user:secret@") + "/mobile/v2/", origin + "/mobile/v2"},
      {withUser("user@") + "/", origin},
      {withUser("us%40er:se%3Acret;options@"), origin},
      {withUser(":secret@") + "?q=a@b", origin + "?q=a@b"},
      // libcurl also reads one or three slashes after the scheme; the user information goes all
      // the same.
      {withUser("user:secret@", "/"), withUser("", "/")},
      {withUser("user:secret@", "///") + "/v2/", withUser("", "///") + "/v2"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.base);
    const size_t before = server.requestCount();
    const auto api = clientFor(row.base);
    ASSERT_TRUE(trackBorrow(*api));
    ASSERT_TRUE(api->activity("0xA11CE"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].target, "/api/mobile/track");
    EXPECT_EQ(requests[before + 1].target, "/api/mobile/activity?walletAddress=0xA11CE");
    EXPECT_EQ(requests[before].header("Origin"), row.expectedOrigin);
    EXPECT_EQ(requests[before + 1].header("Origin"), row.expectedOrigin);
  }
}

// Credentials in the base are the base host's business alone: after a redirect to another host no
// header carries them, the Origin included.
TEST(ApiRequest, CredentialsInTheBaseDoNotFollowARedirectToAnotherHost) {
  LoopbackServer server;
  const std::string elsewhere = "http://localhost:" + std::to_string(server.port());
  server.on("POST", "/api/mobile/track",
            [&elsewhere](const httplib::Request&, httplib::Response& response) {
              response.set_redirect(elsewhere + "/api/mobile/v2/track", 307);
            });
  server.reply("POST", "/api/mobile/v2/track", 200, "");
  const auto api = clientFor("http://orvix:hunter2@127.0.0.1:" + std::to_string(server.port()));

  ASSERT_TRUE(trackBorrow(*api));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/api/mobile/v2/track");
  for (const RecordedRequest& request : requests) {
    EXPECT_EQ(request.header("Origin"), server.baseURL());
    for (const auto& [name, value] : request.headers) {
      if (name == "Authorization" && &request == &requests[0]) continue;  // the base host's own
      EXPECT_EQ(value.find("hunter2"), std::string::npos) << name << ": " << value;
      EXPECT_EQ(value.find("b3J2aXg6aHVudGVyMg"), std::string::npos) << name << ": " << value;
    }
  }
}

TEST(ApiRequest, NoContentIsSuccess) {
  LoopbackServer server;
  server.on("POST", "/api/mobile/track",
            [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
  EXPECT_TRUE(trackBorrow(*clientFor(server.baseURL())));
}

TEST(ApiRequest, StatusOutsideTwoHundredsFailsWithTheBodyAsText) {
  const std::string jsonError = R"({"ok":false,"error":"wallet is blocked"})";
  const struct {
    int status;
    std::string body;
    std::string contentType;
    std::string description;
  } cases[] = {
      {500, jsonError, "application/json", jsonError},
      {404, "", "text/plain", ""},
      {400, "d\xC3\xA9j\xC3\xA0 vu", "text/plain", "d\xC3\xA9j\xC3\xA0 vu"},
      {400, "bad \xFF byte", "text/plain", "ORVIX request failed."},
      {503, "\xC3", "text/plain", "ORVIX request failed."},  // cut inside a character
      {300, "choose", "text/plain", "choose"},               // a redirect with nowhere to go
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.status);
    LoopbackServer server;
    server.reply("GET", "/api/mobile/activity", row.status, row.body, row.contentType);
    const auto result = clientFor(server.baseURL())->activity("0xA11CE");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), (ApiError{"OrvixMobileAPI", 1, row.description}));
  }
}

TEST(ApiRequest, TrackFailsOnAServerError) {
  LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 502, "upstream down", "text/plain");
  const auto result = trackBorrow(*clientFor(server.baseURL()));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), (ApiError{"OrvixMobileAPI", 1, "upstream down"}));
}

TEST(ApiRequest, RefusedConnectionIsATransportError) {
  const auto api = clientFor("http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()));
  const auto result = api->activity("0xA11CE");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "CURLE");
  EXPECT_EQ(result.error().code, 7);  // CURLE_COULDNT_CONNECT
  EXPECT_NE(result.error().description.find("onnect"), std::string::npos)
      << result.error().description;
}

TEST(ApiRequest, ServerClosingMidBodyIsATransportError) {
  LoopbackServer server;
  server.on("GET", "/api/mobile/activity",
            [](const httplib::Request&, httplib::Response& response) {
              // Announces 1000 bytes, sends 11, then drops the connection.
              response.set_content_provider(1000, "application/json",
                                            [](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset > 0) return false;
                                              sink.write(R"({"ok":true,)", 11);
                                              return true;
                                            });
            });
  const auto result = clientFor(server.baseURL())->activity("0xA11CE");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "CURLE");
  EXPECT_EQ(result.error().code, 18);  // CURLE_PARTIAL_FILE
}

TEST(ApiRequest, SilentServerTimesOut) {
  LoopbackServer server;
  server.on("GET", "/api/mobile/activity",
            [&server](const httplib::Request&, httplib::Response& response) {
              server.waitUntilStopping(10s);
              response.set_content(emptyActivity, "application/json");
            });
  const auto api = clientFor(server.baseURL(), 300ms);

  const auto start = Clock::now();
  const auto result = api->activity("0xA11CE");
  const auto elapsed = Clock::now() - start;

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "CURLE");
  EXPECT_EQ(result.error().code, 28);  // CURLE_OPERATION_TIMEDOUT
  EXPECT_GE(elapsed, 300ms);
  EXPECT_LT(elapsed, 5s);
}

// The time-out bounds a pause, not the whole exchange: a response that trickles in for well over
// twice the time-out, never pausing for long, arrives whole. (The margins are wide because test
// programs run in parallel under sanitizers.)
TEST(ApiRequest, SlowButSteadyResponseIsNotCutOff) {
  const std::string body = R"({"ok":true,"events":[],"rampOrders":[],"error":"steady"})";
  LoopbackServer server;
  server.on(
      "GET", "/api/mobile/activity", [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(body.size(), "application/json",
                                      [&body](size_t offset, size_t, httplib::DataSink& sink) {
                                        std::this_thread::sleep_for(100ms);
                                        const size_t piece =
                                            std::min<size_t>(2, body.size() - offset);
                                        sink.write(body.data() + offset, piece);
                                        return true;
                                      });
      });
  const auto api = clientFor(server.baseURL(), 1s);
  // A first exchange gets the server's threads going, which can take a while in a sanitizer
  // build on a busy machine, so that only the trickling response itself is timed.
  ASSERT_TRUE(httplib::Client("127.0.0.1", server.port()).Get("/warm-up"));

  const auto start = Clock::now();
  const auto result = api->activity("0xA11CE");
  const auto elapsed = Clock::now() - start;

  ASSERT_TRUE(result) << result.error().description;
  EXPECT_EQ(result->error, "steady");
  EXPECT_GT(elapsed, 2 * 1s);
}

TEST(ApiRequest, CancellingEndsARequestInFlightAtOnce) {
  LoopbackServer server;
  server.on("GET", "/api/mobile/activity",
            [&server](const httplib::Request&, httplib::Response& response) {
              server.waitUntilStopping(30s);
              response.set_content(emptyActivity, "application/json");
            });
  const auto api = clientFor(server.baseURL());  // the product's 20 s: only cancelling ends it
  platform::BackgroundWork pool(1);
  std::promise<Result<MobileActivityResponse>> outcome;
  auto finished = outcome.get_future();
  const platform::CancellationToken token =
      pool.start([&](const platform::CancellationToken& cancellation) {
        outcome.set_value(api->activity("0xA11CE", cancellation));
      });
  ASSERT_TRUE(server.waitForRequests(1, 5s));

  const auto cancelledAt = Clock::now();
  token.cancel();
  ASSERT_EQ(finished.wait_for(5s), std::future_status::ready);
  const auto reaction = Clock::now() - cancelledAt;

  const auto result = finished.get();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "Cancellation");
  EXPECT_LT(reaction, 1s);  // against the 20 s the request would otherwise wait
}

TEST(ApiRequest, CancelledBeforeStartingSendsNothing) {
  LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 200, "");
  platform::CancellationToken token;
  token.cancel();
  const auto result = clientFor(server.baseURL())
                          ->track("0xA11CE", "claim", std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, token);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "Cancellation");
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST(ApiRequest, RedirectsAreFollowedLikeAPhoneClient) {
  LoopbackServer server;
  server.on("GET", "/api/mobile/activity",
            [](const httplib::Request&, httplib::Response& response) {
              response.set_redirect("/api/mobile/v2/activity?walletAddress=0xA11CE", 302);
              response.set_content("this body belongs to the redirect", "text/plain");
            });
  server.reply("GET", "/api/mobile/v2/activity", 200,
               R"({"ok":true,"error":"after the redirect"})");
  server.on("POST", "/api/mobile/track", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/api/mobile/v2/track", 307);
  });
  server.reply("POST", "/api/mobile/v2/track", 200, "");
  const auto api = clientFor(server.baseURL());

  const auto activity = api->activity("0xA11CE");
  ASSERT_TRUE(activity) << activity.error().description;
  EXPECT_EQ(activity->error, "after the redirect");
  ASSERT_TRUE(trackBorrow(*api));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1].target, "/api/mobile/v2/activity?walletAddress=0xA11CE");
  // 307 keeps the method, the body and every header.
  EXPECT_EQ(requests[3].method, "POST");
  EXPECT_EQ(requests[3].target, "/api/mobile/v2/track");
  EXPECT_EQ(requests[3].body, requests[2].body);
  EXPECT_EQ(requests[3].header("Idempotency-Key"), requests[2].header("Idempotency-Key"));
  EXPECT_EQ(requests[3].header("Origin"), server.baseURL());
}

TEST(ApiRequest, EndlessRedirectsFail) {
  LoopbackServer server;
  server.on("GET", "/api/mobile/activity",
            [](const httplib::Request&, httplib::Response& response) {
              response.set_redirect("/api/mobile/activity", 302);
            });
  const auto result = clientFor(server.baseURL())->activity("0xA11CE");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().domain, "CURLE");
  EXPECT_EQ(result.error().code, 47);  // CURLE_TOO_MANY_REDIRECTS
  EXPECT_EQ(server.requestCount(), 17u);
}

TEST(ApiRequest, GzipResponsesAreDecoded) {
  const std::string plain = R"({"ok":true,"error":"squeezed"})";
  std::string squeezed;
  httplib::detail::gzip_compressor compressor;
  ASSERT_TRUE(
      compressor.compress(plain.data(), plain.size(), true, [&](const char* data, size_t n) {
        squeezed.append(data, n);
        return true;
      }));
  ASSERT_NE(squeezed, plain);
  LoopbackServer server;
  server.on("GET", "/api/mobile/activity",
            [&squeezed](const httplib::Request&, httplib::Response& response) {
              response.set_header("Content-Encoding", "gzip");
              // A type the server would not compress again.
              response.set_content(squeezed, "application/octet-stream");
            });

  const auto result = clientFor(server.baseURL())->activity("0xA11CE");

  ASSERT_TRUE(result) << result.error().description;
  EXPECT_EQ(result->error, "squeezed");
  EXPECT_NE(server.requests().at(0).header("Accept-Encoding").value_or("").find("gzip"),
            std::string::npos);
}

TEST(ApiRequest, ConcurrentCallsShareOneClient) {
  LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 200, "");
  server.reply("GET", "/api/mobile/activity", 200, emptyActivity);
  const auto api = clientFor(server.baseURL());
  std::vector<std::thread> threads;
  std::atomic<int> successes{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      const bool ok = i % 2 == 0 ? static_cast<bool>(trackBorrow(*api))
                                 : static_cast<bool>(api->activity("0xA11CE"));
      if (ok) ++successes;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(successes.load(), 8);
  EXPECT_EQ(server.requestCount(), 8u);
}

}  // namespace
}  // namespace orvix
