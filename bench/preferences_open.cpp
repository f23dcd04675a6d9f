// The preferences store on the main thread: opening it at start-up (the file this app writes, a
// file at the size limit, and the hostile files that must be set aside at once: far over the
// limit, nested far too deep), and storing the legal acceptance when the user taps to accept.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/preferences.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvix-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void openWrittenFile(benchmark::State& state, const std::string& text) {
  const ScratchFolder folder;
  writeFile(folder.path() / "preferences.json", text);
  for (auto _ : state) {
    const platform::Preferences preferences(folder.path());
    benchmark::DoNotOptimize(preferences.string("legalAcceptedVersion"));
  }
  state.counters["file_bytes"] = static_cast<double>(text.size());
}

void openTypicalFile(benchmark::State& state) {
  openWrittenFile(state,
                  R"({"legalAcceptedAt":1784012345.678901,"legalAcceptedVersion":"2026-07-14"})");
}

void openFileAtTheSizeLimit(benchmark::State& state) {
  const std::string head = R"({"legalAcceptedVersion":"2026-07-14","padding":")";
  openWrittenFile(state, head + std::string((1 << 20) - head.size() - 2, 'x') + "\"}");
}

// Each round puts a new hostile file in place (untimed); opening sets it aside.
template <class MakeFile>
void openHostileFile(benchmark::State& state, MakeFile make) {
  const ScratchFolder folder;
  const fs::path file = folder.path() / "preferences.json";
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    make(file);
    state.ResumeTiming();
    const platform::Preferences preferences(folder.path());
    benchmark::DoNotOptimize(preferences.string("legalAcceptedVersion"));
  }
}

void openFileOfAHundredMegabytes(benchmark::State& state) {
  openHostileFile(state, [](const fs::path& file) {
    writeFile(file, "{");
    fs::resize_file(file, 100u << 20);
  });
}

void openFileNestedFourHundredThousandLevels(benchmark::State& state) {
  const std::string text =
      R"({"other":)" + std::string(400'000, '[') + std::string(400'000, ']') + "}";
  openHostileFile(state, [&](const fs::path& file) { writeFile(file, text); });
}

// Accepting the legal pack: its version and the time, written to the file together.
void storeAcceptanceInOneWrite(benchmark::State& state) {
  const ScratchFolder folder;
  platform::Preferences preferences(folder.path());
  double now = 1784012345.678901;
  for (auto _ : state) {
    if (!preferences.setAll(
            {{"legalAcceptedVersion", std::string("2026-07-14")}, {"legalAcceptedAt", now += 1}})) {
      state.SkipWithError("the write failed");
    }
  }
}

// The same two keys set one after the other: two replacements of the file, each with its fsyncs.
void storeAcceptanceInTwoWrites(benchmark::State& state) {
  const ScratchFolder folder;
  platform::Preferences preferences(folder.path());
  double now = 1784012345.678901;
  for (auto _ : state) {
    if (!preferences.set("legalAcceptedVersion", std::string("2026-07-14")) ||
        !preferences.set("legalAcceptedAt", now += 1)) {
      state.SkipWithError("the write failed");
    }
  }
}

BENCHMARK(openTypicalFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(openFileAtTheSizeLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(openFileOfAHundredMegabytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(openFileNestedFourHundredThousandLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK(storeAcceptanceInOneWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(storeAcceptanceInTwoWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
