// Shaping a row's detail text the first time it is seen: at its natural width, and at width zero,
// the probe a stack makes to learn how far a child can shrink. Each iteration shapes a text never
// shaped before, as a fling onto new rows does.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "ui/text/text_layout.h"

namespace {

void shapeFresh(benchmark::State& state, std::optional<double> width) {
  ui::TextEngine& engine = ui::TextEngine::shared();
  const ui::Font font = ui::Font::style(ui::TextStyle::subheadline).weighted(ui::FontWeight::bold);
  // A counter no other run uses, so no text is found in the cache.
  static long next = 100000L * (width ? 1 : 2);
  for (auto _ : state) {
    const std::string text = std::to_string(next++) + " ZAR | pending";
    benchmark::DoNotOptimize(engine.layout(text, font, width, 0, ui::TextAlignment::leading));
  }
}

void ShapeNatural(benchmark::State& state) {
  shapeFresh(state, std::nullopt);
}
BENCHMARK(ShapeNatural)->Unit(benchmark::kMicrosecond);

void ShapeAtZeroWidth(benchmark::State& state) {
  shapeFresh(state, 0.0);
}
BENCHMARK(ShapeAtZeroWidth)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
