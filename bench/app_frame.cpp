#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/content_view.h"
#include "frame_renderer.h"
#include "legal/legal_pack.h"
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

}  // namespace

BENCHMARK_MAIN();
