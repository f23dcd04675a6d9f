#include "api/network_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/drip_server.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using testsupport::DripScript;
using testsupport::DripServer;
using testsupport::Misbehaviour;

HttpTransfer getting(const std::string& url) {
  HttpTransfer transfer;
  transfer.url = url;
  transfer.method = "GET";
  return transfer;
}

// One thread carries many exchanges at once: every request below is under way at the same time
// (this server answers none of them until it goes away), and each completion then runs once, on
// the network thread.
TEST(ApiNetworkThread, CarriesManyTransfersAtOnce) {
  constexpr size_t transfers = 40;
  NetworkThread network;
  std::mutex mutex;
  std::vector<std::optional<ApiError>> outcomes;
  std::vector<std::thread::id> threads;
  std::promise<void> allDone;
  {
    DripServer drip;
    for (size_t i = 0; i < transfers; ++i) {
      network.start(getting(drip.baseURL() + "/slow"), {}, [&](Result<HttpResponse> response) {
        std::lock_guard lock(mutex);
        outcomes.push_back(response ? std::nullopt : std::optional(response.error()));
        threads.push_back(std::this_thread::get_id());
        if (outcomes.size() == transfers) allDone.set_value();
      });
    }
    ASSERT_TRUE(drip.waitForRequests(transfers, 10s)) << drip.requestCount() << " under way";
    std::lock_guard lock(mutex);
    EXPECT_TRUE(outcomes.empty());
  }  // closes every connection

  ASSERT_EQ(allDone.get_future().wait_for(10s), std::future_status::ready);
  std::lock_guard lock(mutex);
  ASSERT_EQ(outcomes.size(), transfers);
  for (const auto& outcome : outcomes) {
    ASSERT_TRUE(outcome.has_value());
    // The connection closed with nothing said, or after the server's interim responses.
    const bool afterInterim = outcome->domain == "OrvixMobileAPI" &&
                              outcome->description.find("102") != std::string::npos;
    EXPECT_TRUE(outcome->domain == "CURLE" || afterInterim) << outcome->description;
  }
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()),
            static_cast<long>(transfers));
}

// A network thread that goes away ends what it still carries: each completion runs once, with a
// cancellation, before the destructor returns.
TEST(ApiNetworkThread, EndsItsTransfersWhenDestroyed) {
  DripServer drip;
  std::atomic<int> completions{0};
  std::optional<ApiError> error;
  {
    NetworkThread network;
    network.start(getting(drip.baseURL() + "/never"), {}, [&](Result<HttpResponse> response) {
      ++completions;
      if (!response) error = response.error();
    });
    ASSERT_TRUE(drip.waitForRequests(1, 5s));
  }
  EXPECT_EQ(completions.load(), 1);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->domain, "Cancellation");
}

// A transfer built on the network thread runs like one handed over ready; a build that fails, or
// throws, completes the transfer with its error instead, and the thread carries on.
TEST(ApiNetworkThread, BuildsPreparedTransfersOnItsOwnThread) {
  DripServer server(DripScript{Misbehaviour::whole, 100ms, 10s,
                               "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n"});
  NetworkThread network;
  struct Outcome {
    std::thread::id preparedOn;
    std::optional<ApiError> error;
  };
  const auto run = [&](std::function<Result<HttpTransfer>()> build) {
    auto outcome = std::make_shared<std::promise<Outcome>>();
    auto preparedOn = std::make_shared<std::thread::id>();
    network.start(
        [build, preparedOn] {
          *preparedOn = std::this_thread::get_id();
          return build();
        },
        [outcome, preparedOn](Result<HttpResponse> response) {
          outcome->set_value(
              {*preparedOn, response ? std::nullopt : std::optional(response.error())});
        });
    auto future = outcome->get_future();
    EXPECT_EQ(future.wait_for(10s), std::future_status::ready);
    return future.get();
  };

  const Outcome refused = run([]() -> Result<HttpTransfer> {
    return ApiError{"JSONEncoding", 1, "not UTF-8"};
  });
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->domain, "JSONEncoding");
  EXPECT_NE(refused.preparedOn, std::this_thread::get_id());

  const Outcome thrown = run([]() -> Result<HttpTransfer> { throw std::bad_alloc(); });
  ASSERT_TRUE(thrown.error);
  EXPECT_EQ(thrown.error->domain, "CURLE");
  EXPECT_EQ(thrown.error->code, 2);

  const Outcome sent =
      run([&]() -> Result<HttpTransfer> { return getting(server.baseURL() + "/prepared"); });
  EXPECT_FALSE(sent.error) << sent.error->description;
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(sent.preparedOn, refused.preparedOn);
}

}  // namespace
}  // namespace orvix
