#include <benchmark/benchmark.h>

#include <memory>

#include "frame_renderer.h"
#include "sample_tree.h"
#include "ui/host/headless_host.h"

namespace {

// A full frame of a busy 390 x 844 tree: rebuild, layout, display list, and pixels at scale 3.
void FullFrameAtScale3(benchmark::State& state) {
  ui::HeadlessHost host(busySampleTree());
  FrameRenderer renderer;
  for (auto _ : state) benchmark::DoNotOptimize(renderer.drawFullFrame(host));
}
BENCHMARK(FullFrameAtScale3)->Unit(benchmark::kMillisecond);

// Rebuild and layout only: what a state change costs before drawing.
void RebuildAndLayout(benchmark::State& state) {
  ui::HeadlessHost host(busySampleTree());
  for (auto _ : state) {
    host.runtime().invalidate();
    host.frame();
    benchmark::DoNotOptimize(host.runtime().layers().size());
  }
}
BENCHMARK(RebuildAndLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
