// What a frame of the app costs at 390 x 844 points, scale 3, from the event to the new frame's
// pixels, drawn the way the window draws (only what changed, moving sheets from kept bitmaps):
//   FullFrame/<destination>  a frame drawn whole: rebuild, layout, display list, every pixel
//   Keystroke                a character typed into the add-money amount field
//   PresetTap                a preset chip tapped on the staking form
//   TabSwitch                a bottom-bar tab tapped, Home and Markets in turn
//   SheetFrame               each frame of the wallet sheet sliding up over Home, 16 ms apart;
//                            the median and worst frame are reported as counters
// Run on one core: taskset -c 2 build/release/bench/orvix_bench_frame_cost
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame_renderer.h"
#include "opened_app.h"
#include "ui/host/headless_host.h"
#include "ui/testing/test_driver.h"

namespace {

using App = OpenedApp;

// This thread's CPU time: other work on a shared machine does not pose as a slow frame.
double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void fullFrame(benchmark::State& state, App& app) {
  FrameRenderer renderer;
  for (auto _ : state) benchmark::DoNotOptimize(renderer.drawFullFrame(app.driver->host()));
}

void FullFrame(benchmark::State& state, const char* destination) {
  App app(destination);
  fullFrame(state, app);
}
BENCHMARK_CAPTURE(FullFrame, Home, "Home")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullFrame, Markets, "Markets")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullFrame, Money, "Money")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullFrame, Card, "Card")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullFrame, Activity, "Activity")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullFrame, Staking, "Staking")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullFrame, Rewards, "Rewards")->Unit(benchmark::kMillisecond);

void FullFrameLegalOverHome(benchmark::State& state) {
  App app("Home", false);
  fullFrame(state, app);
}
BENCHMARK(FullFrameLegalOverHome)->Name("FullFrame/LegalOverHome")->Unit(benchmark::kMillisecond);

void FullFrameWalletSheet(benchmark::State& state) {
  App app("Home");
  if (!app.driver->tap("Connect")) state.SkipWithError("no Connect button on Home");
  fullFrame(state, app);
}
BENCHMARK(FullFrameWalletSheet)->Name("FullFrame/WalletSheet")->Unit(benchmark::kMillisecond);

void Keystroke(benchmark::State& state) {
  App app("Money");
  ui::TestDriver& driver = *app.driver;
  if (!driver.type("How much do you want to add?", "25")) {
    state.SkipWithError("no amount field on Money");
  }
  FrameRenderer renderer;
  renderer.drawFullFrame(driver.host());
  for (auto _ : state) {
    driver.runtime().textInput("5");
    benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
    state.PauseTiming();
    driver.runtime().key(ui::Key::backspace);
    renderer.drawFrame(driver.host());
    state.ResumeTiming();
  }
}
BENCHMARK(Keystroke)->Unit(benchmark::kMicrosecond);

// Taps the centre of `rect`.
void tapAt(ui::TestDriver& driver, const ui::Rect& rect) {
  driver.runtime().pointerDown({rect.midX(), rect.midY()});
  driver.runtime().pointerUp({rect.midX(), rect.midY()});
}

void PresetTap(benchmark::State& state) {
  App app("Staking");
  ui::TestDriver& driver = *app.driver;
  const auto first = driver.find("5000");
  const auto second = driver.find("25000");
  if (!first || !second) return state.SkipWithError("no presets on Staking");
  FrameRenderer renderer;
  renderer.drawFullFrame(driver.host());
  bool flip = false;
  for (auto _ : state) {
    tapAt(driver, (flip ? second : first)->frame);
    flip = !flip;
    benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
  }
}
BENCHMARK(PresetTap)->Unit(benchmark::kMicrosecond);

void TabSwitch(benchmark::State& state) {
  App app("Home");
  ui::TestDriver& driver = *app.driver;
  const auto home = driver.find("Home");
  const auto markets = driver.find("Markets");
  if (!home || !markets) return state.SkipWithError("no bottom bar tabs");
  FrameRenderer renderer;
  renderer.drawFullFrame(driver.host());
  bool flip = false;
  for (auto _ : state) {
    tapAt(driver, (flip ? home : markets)->frame);
    flip = !flip;
    benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
  }
}
BENCHMARK(TabSwitch)->Unit(benchmark::kMicrosecond);

// Every frame of the presentation, the first one (the tap that presents the sheet) included.
// Between presentations (untimed) the sheet is dismissed and Home drawn at rest again, as the
// window would have it before the next tap.
void SheetFrame(benchmark::State& state) {
  App app("Home");
  ui::TestDriver& driver = *app.driver;
  driver.host().animate();
  const auto connect = driver.find("Connect");
  if (!connect) return state.SkipWithError("no Connect button on Home");
  FrameRenderer renderer;
  renderer.drawFullFrame(driver.host());
  std::vector<double> frames;
  bool presenting = false;
  for (auto _ : state) {
    if (presenting && !driver.runtime().isAnimating()) {
      state.PauseTiming();
      driver.dismiss();
      driver.host().advance(std::chrono::milliseconds(600));
      renderer.drawFrame(driver.host());
      presenting = false;
      state.ResumeTiming();
    }
    const double start = threadMilliseconds();
    if (presenting) {
      driver.host().advance(std::chrono::milliseconds(16));
    } else {
      tapAt(driver, connect->frame);
      presenting = true;
    }
    benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
    frames.push_back(threadMilliseconds() - start);
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["worst_ms"] = frames.back();
  }
}
BENCHMARK(SheetFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
