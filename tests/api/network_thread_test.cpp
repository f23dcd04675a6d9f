#include "api/network_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/drip_server.h"

namespace orvix {
namespace {

using namespace std::chrono_literals;
using testsupport::DripServer;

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
    EXPECT_EQ(outcome->domain, "CURLE") << outcome->description;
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

}  // namespace
}  // namespace orvix
