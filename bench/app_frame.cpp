#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/content_view.h"
#include "frame_renderer.h"
#include "legal/legal_pack.h"
#include "platform/process.h"
#include "ui/host/headless_host.h"
#include "ui/testing/test_driver.h"

namespace {

// A preferences folder of its own, removed afterwards.
struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvix-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

std::shared_ptr<platform::Preferences> preferences(const Folder& folder, bool accepted) {
  auto store = std::make_shared<platform::Preferences>(folder.path);
  if (accepted) store->set(orvix::legalAcceptedVersionKey, std::string(orvix::legalVersion));
  return store;
}

// Rebuild, layout, display list and pixels of the root at 390 x 844 points, scale 3.
void frameAtScale3(benchmark::State& state, bool accepted) {
  Folder folder;
  ui::HeadlessHost host(orvix::ContentView(preferences(folder, accepted)));
  FrameRenderer renderer;
  for (auto _ : state) benchmark::DoNotOptimize(renderer.drawFullFrame(host));
}

void RootFrameWithLegalSheet(benchmark::State& state) {
  frameAtScale3(state, false);
}
void RootFrameHome(benchmark::State& state) {
  frameAtScale3(state, true);
}
BENCHMARK(RootFrameWithLegalSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(RootFrameHome)->Unit(benchmark::kMillisecond);

// The same full frame with the root opened on another screen by the launch argument.
void RootFrameOn(benchmark::State& state, const char* destination) {
  platform::setLaunchArguments({"orvix", "-orvixDestination", destination});
  Folder folder;
  ui::HeadlessHost host(orvix::ContentView(preferences(folder, true)));
  platform::setLaunchArguments({"orvix"});
  FrameRenderer renderer;
  for (auto _ : state) benchmark::DoNotOptimize(renderer.drawFullFrame(host));
}
BENCHMARK_CAPTURE(RootFrameOn, Markets, "Markets")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RootFrameOn, Staking, "Staking")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RootFrameOn, Rewards, "Rewards")->Unit(benchmark::kMillisecond);

// A preset chip on the staking form, alternating between two, to the new laid-out frame.
void StakingPresetTapToNewLayout(benchmark::State& state) {
  platform::setLaunchArguments({"orvix", "-orvixDestination", "Staking"});
  Folder folder;
  ui::TestDriver driver(orvix::ContentView(preferences(folder, true)));
  platform::setLaunchArguments({"orvix"});
  const ui::Rect first = driver.find("5000")->frame;
  const ui::Rect second = driver.find("25000")->frame;
  bool flip = false;
  for (auto _ : state) {
    const ui::Rect& chip = flip ? second : first;
    flip = !flip;
    driver.runtime().pointerDown({chip.midX(), chip.midY()});
    driver.runtime().pointerUp({chip.midX(), chip.midY()});
    driver.host().frame();
  }
}
BENCHMARK(StakingPresetTapToNewLayout)->Unit(benchmark::kMicrosecond);

// A tap that changes one value (the appearance toggle) to the new laid-out frame.
void AppearanceToggleToNewLayout(benchmark::State& state) {
  Folder folder;
  ui::TestDriver driver(orvix::ContentView(preferences(folder, true)));
  const ui::Rect icon = driver.find("sun.max.fill")->frame;
  const ui::Point toggle{icon.midX(), icon.midY()};
  for (auto _ : state) {
    driver.runtime().pointerDown(toggle);
    driver.runtime().pointerUp(toggle);
    driver.host().frame();
  }
}
BENCHMARK(AppearanceToggleToNewLayout)->Unit(benchmark::kMicrosecond);

// One frame of the wallet sheet sliding up, 16 ms after the last: placing the moving layer, the
// display list and pixels at scale 3. Between presentations (untimed) the sheet is dismissed and
// presented again.
void WalletSheetPresentationFrame(benchmark::State& state) {
  Folder folder;
  ui::TestDriver driver(orvix::ContentView(preferences(folder, true)));
  driver.host().animate();
  FrameRenderer renderer;
  const auto present = [&] {
    if (driver.topLayer().kind == ui::Layer::Kind::sheet) driver.dismiss();
    driver.host().advance(std::chrono::milliseconds(600));
    driver.tap("Connect");
  };
  present();
  for (auto _ : state) {
    if (!driver.runtime().isAnimating()) {
      state.PauseTiming();
      present();
      state.ResumeTiming();
    }
    driver.host().advance(std::chrono::milliseconds(16));
    benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
  }
}
BENCHMARK(WalletSheetPresentationFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
