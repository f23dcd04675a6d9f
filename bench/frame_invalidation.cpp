// What a frame costs when the change only asks for a new picture, not a new tree, at 390 x 844
// points, scale 3, from the event to the new frame's pixels, drawn the way the window draws:
//   PressFrame       a finger goes down on a bottom-bar tab (the press highlight)
//   CaretBlinkFrame  the amount field's caret shows or hides, half a second apart
//   FocusMoveFrame   Tab and Shift+Tab move the focus ring between the header's buttons
//   ScrollStepFrame  a wheel step of a few points down the Money page, then back up (Home fits
//                    the window and does not scroll)
// Counters: builds per frame (how often the runtime rebuilt the tree for one of these frames).
// Run on one core: taskset -c 2 build/release/bench/orvix_bench_frame_invalidation
#include <benchmark/benchmark.h>

#include <chrono>

#include "frame_renderer.h"
#include "opened_app.h"

namespace {

void countBuilds(benchmark::State& state, ui::TestDriver& driver, int before) {
  state.counters["builds_per_frame"] =
      benchmark::Counter(static_cast<double>(driver.runtime().buildCount() - before),
                         benchmark::Counter::kAvgIterations);
}

void PressFrame(benchmark::State& state) {
  OpenedApp app("Home");
  ui::TestDriver& driver = *app.driver;
  // Home's own tab: releasing on it selects what is selected already, which changes nothing.
  const auto tab = driver.find("Home");
  if (!tab) return state.SkipWithError("no Home tab");
  const ui::Point at{tab->frame.midX(), tab->frame.midY()};
  FrameRenderer renderer;
  renderer.drawFullFrame(driver.host());
  const int builds = driver.runtime().buildCount();
  for (auto _ : state) {
    driver.runtime().pointerDown(at);
    benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
    state.PauseTiming();
    driver.runtime().pointerUp(at);
    renderer.drawFrame(driver.host());
    state.ResumeTiming();
  }
  // The release is not timed but counts its build: halve to one frame's share.
  state.counters["builds_per_frame"] =
      benchmark::Counter(static_cast<double>(driver.runtime().buildCount() - builds) / 2,
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(PressFrame)->Unit(benchmark::kMicrosecond);

void CaretBlinkFrame(benchmark::State& state) {
  OpenedApp app("Money");
  ui::TestDriver& driver = *app.driver;
  if (!driver.type("How much do you want to add?", "25")) {
    return state.SkipWithError("no amount field on Money");
  }
  driver.host().animate();
  // Past the tap's press fading out: from here only the caret changes.
  driver.host().advance(std::chrono::seconds(1));
  FrameRenderer renderer;
  renderer.drawFullFrame(driver.host());
  const int builds = driver.runtime().buildCount();
  for (auto _ : state) {
    driver.host().advance(std::chrono::milliseconds(500));
    benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
  }
  countBuilds(state, driver, builds);
}
BENCHMARK(CaretBlinkFrame)->Unit(benchmark::kMicrosecond);

void FocusMoveFrame(benchmark::State& state) {
  OpenedApp app("Home");
  ui::TestDriver& driver = *app.driver;
  driver.key(ui::Key::tab);
  FrameRenderer renderer;
  renderer.drawFullFrame(driver.host());
  const int builds = driver.runtime().buildCount();
  bool back = false;
  for (auto _ : state) {
    driver.runtime().key(ui::Key::tab, {.shift = back});
    back = !back;
    benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
  }
  countBuilds(state, driver, builds);
}
BENCHMARK(FocusMoveFrame)->Unit(benchmark::kMicrosecond);

void ScrollStepFrame(benchmark::State& state) {
  OpenedApp app("Money");
  ui::TestDriver& driver = *app.driver;
  const auto title = driver.find("Add money or cash out to your bank.");
  if (!title) return state.SkipWithError("no subtitle on Money");
  driver.runtime().scrollWheel({195, 400}, 0, 6);
  driver.host().displayList();
  const auto moved = driver.find("Add money or cash out to your bank.");
  if (!moved || moved->frame.y() == title->frame.y()) {
    return state.SkipWithError("a wheel step does not scroll the Money page");
  }
  driver.runtime().scrollWheel({195, 400}, 0, -6);
  FrameRenderer renderer;
  renderer.drawFullFrame(driver.host());
  const int builds = driver.runtime().buildCount();
  // Down the page and back, so every pass covers the same rows.
  int step = 0;
  for (auto _ : state) {
    const double dy = step < 8 ? 6 : -6;
    step = (step + 1) % 16;
    driver.runtime().scrollWheel({195, 400}, 0, dy);
    benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
  }
  countBuilds(state, driver, builds);
}
BENCHMARK(ScrollStepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
