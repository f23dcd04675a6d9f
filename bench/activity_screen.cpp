// The Activity screen listing a wallet's orders and events, loaded from a real loopback server:
// a full frame (rebuild, layout, display list, pixels at 390 x 844 points, scale 3) and a scroll
// step to its new frame, for lists of 100 to 10 000 rows, a fling, and the first frame that shows
// a freshly loaded list. A frame must stay under 8 ms, the first one with the list under 50 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/content_view.h"
#include "frame_renderer.h"
#include "legal/legal_pack.h"
#include "platform/background_work.h"
#include "platform/main_executor.h"
#include "platform/process.h"
#include "services/app_services.h"
#include "support/loopback_server.h"
#include "ui/host/headless_host.h"
#include "ui/layout/scroll_element.h"

#include "scratch_folder.h"

namespace {

// `rows` rows: one order in five, the rest events, with details of the usual lengths.
std::string activityResponse(int rows) {
  nlohmann::json events = nlohmann::json::array();
  nlohmann::json orders = nlohmann::json::array();
  const char* flows[] = {"payin", "payout", "card", "refund"};
  const char* types[] = {"supply_started",       "ramp_opened", "stake_started",
                         "reward_claim_started", "card_opened", "withdraw_started"};
  for (int i = 0; i < rows; ++i) {
    if (i % 5 == 0) {
      orders.push_back({{"orderId", "ord-" + std::to_string(i)},
                        {"flow", flows[i % 4]},
                        {"status", "pending"},
                        {"amount", std::to_string(100 + i)},
                        {"currency", "ZAR"}});
    } else {
      events.push_back({{"id", "ev-" + std::to_string(i)},
                        {"type", types[i % 6]},
                        {"asset", "OVRX"},
                        {"amount", std::to_string(i)},
                        {"status", "sent"},
                        {"createdAt", "2026-07-01T09:30:00Z"}});
    }
  }
  return nlohmann::json{{"ok", true}, {"events", events}, {"rampOrders", orders}}.dump();
}

// The whole app on the Activity screen with `rows` rows loaded, past the legal gate (or, with
// `loaded` false, with its request answered but not yet taken in by a frame).
struct ActivityApp {
  explicit ActivityApp(int rows, bool loaded = true) {
    server.reply("GET", "/api/mobile/activity", 200, activityResponse(rows));
    auto preferences = std::make_shared<platform::Preferences>(folder.path);
    preferences->set(orvix::legalAcceptedVersionKey, std::string(orvix::legalVersion));
    platform::setLaunchArguments({"orvix", "-orvixDestination", "Activity"});
    const auto api = std::make_shared<const orvix::OrvixMobileAPI>(
        orvix::ApiConfiguration{server.baseURL(), "production", std::chrono::seconds(20)});
    host = std::make_unique<ui::HeadlessHost>(
        orvix::ContentView(preferences, orvix::AppServices::over(api), "0xA11CE"));
    if (loaded) host->settle(std::chrono::seconds(60));
  }

  // Runs frames until the list's answer waits on the main thread for the next frame to take in.
  void waitForAnswer() {
    const auto& background = platform::BackgroundWork::shared();
    for (int frame = 0; frame < 100; ++frame) {
      background.waitUntilIdle(std::chrono::seconds(60));
      if (!platform::MainExecutor::shared().empty()) return;
      host->displayList();
    }
  }

  testsupport::LoopbackServer server;
  ScratchPreferencesFolder folder;
  std::unique_ptr<ui::HeadlessHost> host;
};

// The slowest iteration beside the mean, since the requirement is on every frame. Measured in
// this thread's CPU time, so that other work on a shared machine does not pose as a slow frame.
class SlowestFrame {
 public:
  void start() { started_ = threadMilliseconds(); }
  void stop() { slowest_ = std::max(slowest_, threadMilliseconds() - started_); }
  void report(benchmark::State& state) const { state.counters["slowest_cpu_ms"] = slowest_; }

 private:
  static double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  }

  double started_ = 0;
  double slowest_ = 0;
};

void ActivityFrame(benchmark::State& state) {
  ActivityApp app(static_cast<int>(state.range(0)));
  FrameRenderer renderer;
  SlowestFrame slowest;
  for (auto _ : state) {
    slowest.start();
    benchmark::DoNotOptimize(renderer.drawFullFrame(*app.host));
    slowest.stop();
  }
  slowest.report(state);
}
BENCHMARK(ActivityFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The frame that takes in a freshly loaded list, from the answer waiting on the main thread to the
// frame's pixels: the screen rebuilt with every row, laid out as far as the window shows, drawn.
void ActivityFirstFrame(benchmark::State& state) {
  SlowestFrame slowest;
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<ActivityApp>(static_cast<int>(state.range(0)), false);
    FrameRenderer renderer;
    // The screen waiting for its list: a line saying so where the rows will be.
    const size_t waiting = renderer.drawFullFrame(*app->host);
    app->waitForAnswer();
    state.ResumeTiming();
    slowest.start();
    const size_t commands = renderer.drawFrame(*app->host);
    slowest.stop();
    state.PauseTiming();
    app.reset();
    if (commands <= waiting) {
      state.SkipWithError("the list did not arrive in the frame");
      break;
    }
    state.ResumeTiming();
  }
  slowest.report(state);
}
BENCHMARK(ActivityFirstFrame)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(15);

// One wheel step of 40 points in the middle of the list, to the new frame's pixels. Steps go
// down and back up, so every one moves the list.
void ActivityScrollStep(benchmark::State& state) {
  ActivityApp app(static_cast<int>(state.range(0)));
  FrameRenderer renderer;
  ui::Runtime& runtime = app.host->runtime();
  const ui::Point list{195, 400};
  runtime.scrollWheel(list, 0, 2000);
  int step = 0;
  SlowestFrame slowest;
  for (auto _ : state) {
    slowest.start();
    runtime.scrollWheel(list, 0, (step++ / 20) % 2 == 0 ? 40 : -40);
    benchmark::DoNotOptimize(renderer.drawFrame(*app.host));
    slowest.stop();
  }
  slowest.report(state);
}
BENCHMARK(ActivityScrollStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A fling: every step moves the list by more than a window, onto rows that were not built (and,
// on the first way down, never laid out), so each frame needs a second layout pass. From the end
// of the list it starts again at the top.
void ActivityFling(benchmark::State& state) {
  ActivityApp app(static_cast<int>(state.range(0)));
  FrameRenderer renderer;
  ui::Runtime& runtime = app.host->runtime();
  const ui::Point list{195, 400};
  SlowestFrame slowest;
  for (auto _ : state) {
    const ui::ScrollElement* scroll =
        ui::ScrollElement::innermostAt(*runtime.layers().front().root, list);
    const bool atEnd = scroll == nullptr || !scroll->canScroll({0, -1});
    slowest.start();
    runtime.scrollWheel(list, 0, atEnd ? -1e9 : 1200);
    benchmark::DoNotOptimize(renderer.drawFrame(*app.host));
    slowest.stop();
  }
  slowest.report(state);
}
BENCHMARK(ActivityFling)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
