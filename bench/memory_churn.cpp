// MemoryChurn: resident memory before and after 10 000 frames of the app switching tabs and
// opening and closing the wallet sheet, each frame drawn at scale 3 into one reused image, after
// 1 024 frames of the same to fill the caches. A leak or a cache without a bound shows as
// growth; the figures are counters, in MB (rss_start_MB before the warm-up).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/content_view.h"
#include "frame_renderer.h"
#include "legal/legal_pack.h"
#include "ui/testing/test_driver.h"

#include "scratch_folder.h"

namespace {

// Resident set size of this process in MB, as the kernel counts it.
double residentMegabytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

constexpr std::array tabs = {"Markets", "Money", "Card", "Activity", "Home"};

// Taps the tab in the bottom bar: the last of the texts in reading order, since a screen may
// name its destination above it too.
bool tapTab(ui::TestDriver& driver, const char* tab) {
  const auto matches = static_cast<int>(driver.findAll(tab).size());
  return matches > 0 && driver.tap(tab, matches);
}

// One frame of the churn: every eighth frame opens the wallet sheet on Home and the next closes
// it again; the others switch tabs. False when the tap or the dismissal did not happen.
bool churnFrame(ui::TestDriver& driver, FrameRenderer& renderer, long frame) {
  const long step = frame % 16;
  bool acted = true;
  if (step == 7) {
    acted = tapTab(driver, "Home") && driver.tap("Connect");
  } else if (step == 8) {
    acted = driver.dismiss();
  } else {
    acted = tapTab(driver, tabs[static_cast<std::size_t>(frame) % tabs.size()]);
  }
  benchmark::DoNotOptimize(renderer.drawFrame(driver.host()));
  return acted;
}

// Caches of shaped text, glyphs, shadows and icons fill during the first frames and then stay
// within their bounds; the figure that tells a leak is the growth after that. A whole number of
// sixteen-frame rounds, so the wallet sheet is closed when the measured frames start.
constexpr long warmUpFrames = 1024;

void MemoryChurn(benchmark::State& state) {
  ::setenv("ORVIX_API_BASE_URL", "http://127.0.0.1:9", 1);
  const ScratchPreferencesFolder folder;
  auto store = std::make_shared<platform::Preferences>(folder.path);
  store->set(orvix::legalAcceptedVersionKey, std::string(orvix::legalVersion));
  ui::TestDriver driver{orvix::ContentView(store)};
  FrameRenderer renderer;
  const long frames = state.range(0);
  long failures = 0;
  const double start = residentMegabytes();
  for (long frame = 0; frame < warmUpFrames; ++frame) {
    failures += !churnFrame(driver, renderer, frame);
  }
  driver.settle();
  double before = 0;
  double after = 0;
  for (auto _ : state) {
    before = residentMegabytes();
    for (long frame = 0; frame < frames; ++frame) {
      failures += !churnFrame(driver, renderer, frame);
    }
    driver.settle();
    after = residentMegabytes();
  }
  if (failures > 0) state.SkipWithError("a tap or a dismissal did not happen");
  state.counters["rss_start_MB"] = start;
  state.counters["rss_before_MB"] = before;
  state.counters["rss_after_MB"] = after;
  state.counters["growth_MB"] = after - before;
}
BENCHMARK(MemoryChurn)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
