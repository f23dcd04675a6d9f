// Shaping texts the first time they are seen. A row's detail text at its natural width, and at
// width zero, the probe a stack makes to learn how far a child can shrink; each iteration shapes
// a text never shaped before, as a fling onto new rows does.
//
// Then texts built to be hard to lay out, of 1 000 to 100 000 characters, at a phone's width
// with and without a line limit, and at width zero: a stretch with no break opportunity, emoji
// joined into families or into one endless sequence, letters under combining marks, and scripts
// mixed without spaces.
#include <benchmark/benchmark.h>

#include <cstdint>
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

enum class Hostile : int64_t { unbroken, families, endlessJoin, combining, mixedScripts };

// `characters` code points of the given kind.
std::string hostileText(Hostile kind, int64_t characters) {
  std::string text;
  int64_t count = 0;
  const auto add = [&](const char* piece, int64_t pieceCharacters) {
    text += piece;
    count += pieceCharacters;
  };
  while (count < characters) {
    switch (kind) {
      case Hostile::unbroken:
        add(std::string(1, static_cast<char>('a' + count % 26)).c_str(), 1);
        break;
      case Hostile::families:
        add("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 7);
        break;
      case Hostile::endlessJoin:
        add("\U0001F469\u200D", 2);
        break;
      case Hostile::combining:
        add("e\u0301\u0323", 3);
        break;
      case Hostile::mixedScripts:
        add("a\u0431\u03b3\u4e2d\u05e9\u0915\u093f\u0e01", 8);
        break;
    }
  }
  return text;
}

// Arguments: kind, characters, width (0: width zero), line limit (0: none).
void LayoutHostile(benchmark::State& state) {
  ui::TextEngine& engine = ui::TextEngine::shared();
  const ui::Font font = ui::Font::style(ui::TextStyle::headline).weighted(ui::FontWeight::black);
  const std::string body = hostileText(static_cast<Hostile>(state.range(0)), state.range(1));
  const auto width = static_cast<double>(state.range(2));
  const int lineLimit = static_cast<int>(state.range(3));
  static long next = 0;
  for (auto _ : state) {
    // A new start each time, joined to the body, so neither the text nor a word of it is cached.
    const std::string text = std::to_string(next++) + body;
    benchmark::DoNotOptimize(
        engine.layout(text, font, width, lineLimit, ui::TextAlignment::leading));
  }
}

constexpr double phoneWidth = 326;  // a row's text column on a 390-point phone

BENCHMARK(LayoutHostile)
    ->ArgNames({"kind", "characters", "width", "lines"})
    ->ArgsProduct(
        {{0, 1, 2, 3, 4}, {1000, 10000, 100000}, {static_cast<int64_t>(phoneWidth)}, {0, 2}})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1000, 10000, 100000}, {0}, {0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
