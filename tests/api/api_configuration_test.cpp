#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

#include "api/api_configuration.h"
#include "api/orvix_mobile_api.h"
#include "api/url_reference.h"
#include "api_client_fixture.h"
#include "support/loopback_server.h"
#include "support/scoped_environment.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using testsupport::LoopbackServer;
using testsupport::ScopedEnvironment;

TEST(ApiConfiguration, EnvironmentNameIsLowerCasedOrProduction) {
  const struct {
    std::optional<std::string> variable;
    std::string environment;
  } cases[] = {
      {"PREVIEW", "preview"},       {"Staging", "staging"}, {"local", "local"},
      {"production", "production"}, {"prod", "production"}, {"qa", "production"},
      {" preview", "production"},   {"", "production"},     {std::nullopt, "production"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.variable.value_or("(unset)"));
    const ScopedEnvironment environment("ORVIX_ENVIRONMENT", row.variable);
    EXPECT_EQ(ApiConfiguration::fromEnvironment().environment, row.environment);
    EXPECT_EQ(OrvixMobileAPI(ApiConfiguration{"https://api.example", row.variable.value_or("")})
                  .environment(),
              row.environment);
  }
}

TEST(ApiConfiguration, BaseUrlIsTakenUnchangedOrDefaultsToTheWebOrigin) {
  {
    const ScopedEnvironment base("ORVIX_API_BASE_URL", std::nullopt);
    EXPECT_EQ(ApiConfiguration::fromEnvironment().baseURL, ApiConfiguration::defaultBaseURL());
  }
  for (const std::string value : {"", " https://api.example ", "https://api.example/v1/"}) {
    const ScopedEnvironment base("ORVIX_API_BASE_URL", value);
    EXPECT_EQ(ApiConfiguration::fromEnvironment().baseURL, value);
  }
  EXPECT_EQ(ApiConfiguration::fromEnvironment().requestTimeout, 20s);
  EXPECT_EQ(ApiConfiguration::fromEnvironment().eventDeadline, 60s);
  EXPECT_GT(ApiConfiguration::fromEnvironment().maximumUnsentEvents, 0u);
  EXPECT_FALSE(baseURLProblem(ApiConfiguration::defaultBaseURL()).has_value())
      << "the build's web origin must be usable as the API base";
}

TEST(ApiConfiguration, TrackedEventsCarryTheEnvironmentFromTheProcess) {
  LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 200, "");
  const ScopedEnvironment base("ORVIX_API_BASE_URL", server.baseURL() + "/");
  for (const auto& [variable, sent] :
       {std::pair{"PREVIEW", "preview"}, std::pair{"canary", "production"}}) {
    const ScopedEnvironment environment("ORVIX_ENVIRONMENT", variable);
    const OrvixMobileAPI api(ApiConfiguration::fromEnvironment());
    ASSERT_TRUE(api.track("0xA11CE", "card_opened", std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, "screen"));
    const auto last = server.requests().back();
    EXPECT_EQ(nlohmann::json::parse(last.body).at("environment"), sent);
    EXPECT_EQ(last.header("Origin"), server.baseURL());
  }
}

TEST(ApiConfiguration, LoopbackHosts) {
  for (const char* host : {"localhost", "LocalHost", "127.0.0.1", "127.200.3.4", "[::1]",
                           "[0:0:0:0:0:0:0:1]", "[::ffff:127.0.0.1]"}) {
    EXPECT_TRUE(isLoopbackHost(host)) << host;
  }
  for (const char* host : {"example.com", "localhost.example.com", "127.0.0.1.example.com",
                           "128.0.0.1", "0.0.0.0", "10.0.0.1", "[::2]", "[::]", "", "[::1"}) {
    EXPECT_FALSE(isLoopbackHost(host)) << host;
  }
}

TEST(ApiConfiguration, UsableBaseUrls) {
  for (const char* base :
       {"https://api.orvix.example", "https://api.orvix.example:8443/mobile/",
        "HTTPS://API.EXAMPLE", "http://localhost:8080", "http://127.0.0.1", "http://[::1]:3000/"}) {
    EXPECT_EQ(baseURLProblem(base), std::nullopt) << base;
  }
}

// A base URL that cannot be used fails every request at once, naming the variable, and sends
// nothing: even the ones below that point at a live server.
TEST(ApiConfiguration, UnusableBaseUrlFailsEveryRequestWithoutSending) {
  LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 200, "");
  server.reply("GET", "/api/mobile/activity", 200, emptyActivity);
  const std::string port = std::to_string(server.port());
  const std::string cases[] = {
      "",
      "not a url",
      "api.orvix.example",
      "/api",
      "//api.orvix.example",
      "127.0.0.1:" + port,
      "localhost:" + port,
      "ftp://127.0.0.1:" + port,
      "file:///etc/hosts",
      "https://",
      "http://api.orvix.example",
      "http://10.0.0.7:" + port,
      "http://localhost.orvix.example",
      "http://127.0.0.1:" + port + "/with space",
      " http://127.0.0.1:" + port,
  };
  for (const std::string& base : cases) {
    SCOPED_TRACE(base);
    const auto api = clientFor(base, 300ms);
    const auto tracked = api->track("0xA11CE", "claim", std::nullopt, std::nullopt, std::nullopt,
                                    std::nullopt, std::nullopt);
    const auto loaded = api->activity("0xA11CE");
    ASSERT_FALSE(tracked);
    ASSERT_FALSE(loaded);
    for (const ApiError& error : {tracked.error(), loaded.error()}) {
      EXPECT_EQ(error.domain, "OrvixMobileAPI");
      EXPECT_EQ(error.code, 1);
      EXPECT_NE(error.description.find("ORVIX_API_BASE_URL"), std::string::npos)
          << error.description;
    }
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace orvix
