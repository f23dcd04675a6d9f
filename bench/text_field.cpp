// A text field holding a long text: a tap that moves the caret, a typed character and a Backspace,
// each timed from the input to the new frame's pixels. Budgets: 5 ms at 10 000 characters,
// 250 ms at 1 MB.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <cstdint>
#include <string>

#include "frame_renderer.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace {

// Words, accented letters, emoji with a skin tone, a flag and a joined family, repeated.
const std::string phrase =
    "Lend 0.25 ETH at 4.1% \u00e9t\u00e9 caf\u00e9 \U0001F44D\U0001F3FD "
    "\U0001F1FF\U0001F1E6 \U0001F468\u200D\U0001F469\u200D\U0001F467 na\u00efve r\u00e9sum\u00e9 ";

// The phrase repeated up to `characters` characters (Unicode scalar values), or to `bytes`.
std::string mixedText(size_t characters, size_t bytes) {
  std::string text;
  size_t count = 0;
  for (const char* c = phrase.c_str();; c = g_utf8_next_char(c)) {
    if (*c == '\0') c = phrase.c_str();
    const size_t length = static_cast<size_t>(g_utf8_next_char(c) - c);
    if (count == characters || text.size() + length > bytes) break;
    text.append(c, length);
    ++count;
  }
  return text;
}

// A joined emoji sequence: one character to the eye, five to the text, eighteen bytes.
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";

// Below a megabyte the size is in characters, from a megabyte up in bytes. The text ends with the
// family, so that a Backspace at the end has a whole sequence to delete.
std::string textOfSize(int64_t size) {
  const auto n = static_cast<size_t>(size);
  return (n >= 1'000'000 ? mixedText(SIZE_MAX, n - family.size()) : mixedText(n - 5, SIZE_MAX)) +
         family;
}

struct LongField {
  ui::State<std::string> text;
  ui::View body() const { return ui::TextField("Note", text.binding()).padding(); }
};

// A focused field holding `text`, the caret at `caret` bytes (a boundary of the phrase).
struct FieldUnderTest {
  explicit FieldUnderTest(const std::string& text, size_t caret)
      : driver(LongField{ui::State<std::string>{text.substr(caret)}}) {
    for (const ui::TreeNode& node : driver.topLayer().nodes) {
      if (node.kind == "field") field = node.frame;
    }
    driver.tapAt({field.midX(), field.midY()});
    driver.runtime().key(ui::Key::home);
    driver.runtime().textInput(text.substr(0, caret));
    renderer.drawFullFrame(driver.host());
  }

  // Whether the field holds `text` and has the focus, so the inputs timed reach it.
  bool ready(const std::string& text) {
    for (const ui::TreeNode& node : driver.topLayer().nodes) {
      if (node.kind == "field") return node.focused && node.text == text;
    }
    return false;
  }

  ui::TestDriver driver;
  ui::Rect field;
  FrameRenderer renderer;
};

void Tap(benchmark::State& state) {
  const std::string text = textOfSize(state.range(0));
  FieldUnderTest under(text, text.size() / 2);
  if (!under.ready(text)) state.SkipWithError("the field did not take the text");
  const ui::Rect field = under.field;
  bool left = true;
  for (auto _ : state) {
    const ui::Point point{field.x() + field.width() * (left ? 0.2 : 0.8), field.midY()};
    under.driver.runtime().pointerDown(point);
    under.driver.runtime().pointerUp(point);
    benchmark::DoNotOptimize(under.renderer.drawFullFrame(under.driver.host()));
    left = !left;
  }
}

void KeystrokeInLongText(benchmark::State& state) {
  const std::string text = textOfSize(state.range(0));
  FieldUnderTest under(text, text.size() / 2);
  if (!under.ready(text)) state.SkipWithError("the field did not take the text");
  for (auto _ : state) {
    under.driver.runtime().textInput("x");
    benchmark::DoNotOptimize(under.renderer.drawFullFrame(under.driver.host()));
    state.PauseTiming();
    under.driver.runtime().key(ui::Key::backspace);
    under.renderer.drawFullFrame(under.driver.host());
    state.ResumeTiming();
  }
}

void BackspaceAtTheEnd(benchmark::State& state) {
  const std::string text = textOfSize(state.range(0));
  FieldUnderTest under(text, text.size());
  if (!under.ready(text)) state.SkipWithError("the field did not take the text");
  auto& runtime = under.driver.runtime();
  for (auto _ : state) {
    runtime.key(ui::Key::backspace);  // the whole family goes
    benchmark::DoNotOptimize(under.renderer.drawFullFrame(under.driver.host()));
    state.PauseTiming();
    runtime.textInput(family);
    under.renderer.drawFullFrame(under.driver.host());
    state.ResumeTiming();
  }
}

// A line holding right-to-left text is laid out whole (bidi reordering spans the line), so here a
// keystroke reshapes all of it: this measures that cost.
void KeystrokeWithRightToLeftText(benchmark::State& state) {
  std::string text = textOfSize(state.range(0));
  text.insert(0, "\u05E9\u05DC\u05D5\u05DD ");  // one Hebrew word
  FieldUnderTest under(text, text.size() / 2);
  if (!under.ready(text)) state.SkipWithError("the field did not take the text");
  for (auto _ : state) {
    under.driver.runtime().textInput("x");
    benchmark::DoNotOptimize(under.renderer.drawFullFrame(under.driver.host()));
    state.PauseTiming();
    under.driver.runtime().key(ui::Key::backspace);
    under.renderer.drawFullFrame(under.driver.host());
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(Tap)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeInLongText)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BackspaceAtTheEnd)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(KeystrokeWithRightToLeftText)->Arg(10'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
