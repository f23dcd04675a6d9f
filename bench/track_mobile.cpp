// `trackMobile` as a screen calls it: the time on the calling thread from the call to its
// return, with a real loopback server taking each event. Between calls the benchmark waits
// until the event has been answered, so every call does the full work of sending (none is
// dropped for having too many on their way) and none waits behind the one before.
//
// The figure to read is the median_us counter: the median of the single calls.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "api/event_tracker.h"
#include "api/track_mobile.h"
#include "platform/background_work.h"
#include "support/loopback_server.h"

namespace {

void TrackMobile(benchmark::State& state) {
  static testsupport::LoopbackServer server;
  server.reply("POST", "/api/mobile/track", 200, R"({"ok":true})");
  // The shared client reads its configuration once, on first use: point it at the server first.
  ::setenv("ORVIX_API_BASE_URL", server.baseURL().c_str(), 1);
  ::setenv("ORVIX_ENVIRONMENT", "local", 1);
  const orvix::EventTracker& tracker = orvix::EventTracker::shared();

  const std::string wallet = "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed";
  std::vector<double> calls;
  const size_t before = server.requestCount();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    orvix::trackMobile(wallet, "stake_started", std::string("OVRX"), std::string("1250.75"),
                       std::string("staking"));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    calls.push_back(took.count() * 1e6);
    if (!tracker.waitUntilSent(std::chrono::seconds(5)) ||
        !platform::BackgroundWork::shared().waitUntilIdle(std::chrono::seconds(5))) {
      state.SkipWithError("an event was not answered within 5 s");
      break;
    }
  }
  if (server.requestCount() - before != calls.size()) {
    state.SkipWithError("not every call reached the server");
  }
  if (!calls.empty()) {
    std::nth_element(calls.begin(), calls.begin() + calls.size() / 2, calls.end());
    state.counters["median_us"] = calls[calls.size() / 2];
  }
}

BENCHMARK(TrackMobile)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
