// FirstFrame: the app's first screen from nothing, in process: the root view built over a new
// preferences folder, laid out, drawn at 390 x 844 points, scale 3, and written as PNG (or only
// its laid-out tree). Fonts and libraries are loaded once per process, so this is the part of a
// start that the program itself controls; bench/startup times whole processes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/content_view.h"
#include "ui/host/headless_host.h"

#include "scratch_folder.h"

namespace {

// Events go to a closed loopback port: nothing leaves the machine, nothing waits on a name.
void offline() {
  ::setenv("ORVIX_API_BASE_URL", "http://127.0.0.1:9", 1);
}

void FirstFrame_Png(benchmark::State& state) {
  offline();
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  for (auto _ : state) {
    const ScratchPreferencesFolder folder;
    ui::HeadlessHost host(orvix::ContentView(std::make_shared<platform::Preferences>(folder.path)));
    if (!host.writePng(sink, 3)) state.SkipWithError("the frame was not written");
  }
  ::close(sink);
}
BENCHMARK(FirstFrame_Png)->Name("FirstFrame/png")->Unit(benchmark::kMillisecond);

void FirstFrame_Tree(benchmark::State& state) {
  offline();
  for (auto _ : state) {
    const ScratchPreferencesFolder folder;
    ui::HeadlessHost host(orvix::ContentView(std::make_shared<platform::Preferences>(folder.path)));
    benchmark::DoNotOptimize(host.treeJson(3));
  }
}
BENCHMARK(FirstFrame_Tree)->Name("FirstFrame/tree")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
