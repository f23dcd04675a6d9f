#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>

#include "sample_tree.h"
#include "ui/host/headless_host.h"
#include "ui/render/renderer.h"

namespace {

// A full frame of a busy 390 x 844 tree: rebuild, layout, display list, and pixels at scale 3.
void FullFrameAtScale3(benchmark::State& state) {
  ui::HeadlessHost host(busySampleTree());
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1170, 2532), cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  for (auto _ : state) {
    host.runtime().invalidate();
    const ui::DisplayList list = host.displayList();
    ui::renderDisplayList(cr.get(), list, 3);
    cairo_surface_flush(surface.get());
    benchmark::DoNotOptimize(list.commands.size());
  }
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
