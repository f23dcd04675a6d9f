#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "file_text.h"
#include "platform/preferences.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using orvix::testing::readText;

// What the writer stores in iteration `i`: a text whose length changes every time (up to about
// 8.5 KB, more than a page, so that a write can be cut) and that names its own iteration, and a
// number with a fraction. Each can be checked for completeness on its own.
std::string textFor(long i) {
  const size_t length = 64 + static_cast<size_t>(i % 500) * 17;
  return std::to_string(i) + ":" + std::string(length, static_cast<char>('a' + i % 26)) + ":end";
}
double countFor(long i) {
  return static_cast<double>(i) + 0.25;
}

// The iteration a stored text belongs to, or nothing when it is not exactly some `textFor(i)`.
std::optional<long> iterationOf(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 9) return std::nullopt;
  long i = 0;
  for (size_t k = 0; k < colon; ++k) {
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
    i = i * 10 + (text[k] - '0');
  }
  if (text != textFor(i)) return std::nullopt;
  return i;
}

// The child: rewrites both values, iteration after iteration, until it is killed, picking up from
// whatever the last killed writer left. It sends one byte on `progress` when it has read the store
// and one more after every finished iteration.
[[noreturn]] void rewriteUntilKilled(const fs::path& folder, int progress) {
  Preferences preferences(folder);
  const std::optional<std::string> text = preferences.string("text");
  const std::optional<long> last = text ? iterationOf(*text) : std::nullopt;
  if (!last) ::_exit(3);
  if (::write(progress, "r", 1) != 1) ::_exit(4);
  for (long i = *last + 1;; ++i) {
    if (!preferences.set("text", textFor(i))) ::_exit(5);
    if (!preferences.set("count", countFor(i))) ::_exit(6);
    if (::write(progress, "i", 1) != 1) ::_exit(7);
  }
}

// Waits for one byte from the child; false when none came in time.
bool awaitProgress(int progress) {
  pollfd ready{progress, POLLIN, 0};
  char byte = 0;
  return ::poll(&ready, 1, 10'000) == 1 && ::read(progress, &byte, 1) == 1;
}

// The kills are about process death, not power loss, so the store lives in memory-backed /dev/shm
// where there is one: there fsync costs nothing, the rounds stay fast, and the kills fall evenly
// over every step of a write (serialising, writing, renaming) instead of mostly inside fsync.
fs::path fastestFolder() {
  const fs::path shm = "/dev/shm";
  return ::access(shm.c_str(), W_OK) == 0 ? shm : fs::temp_directory_path();
}

int killRounds() {
  const char* wanted = std::getenv("ORVIX_KILL_ROUNDS");
  const int rounds = wanted != nullptr ? std::atoi(wanted) : 0;
  return rounds > 0 ? rounds : 200;
}

TEST(PreferencesCrashSafety, AWriterKilledAtAnyMomentLeavesACompleteFile) {
  const orvix::testing::TemporaryFolder temporary(fastestFolder());
  const fs::path folder = temporary.path() / "orvix";
  const fs::path file = folder / "preferences.json";

  // One iteration's time on this machine, to spread the kills over a whole iteration.
  std::chrono::microseconds iterationTime{0};
  {
    Preferences preferences(folder);
    constexpr int calibration = 8;
    const auto begin = Clock::now();
    for (int i = 0; i < calibration; ++i) {
      ASSERT_TRUE(preferences.set("text", textFor(0)));
      ASSERT_TRUE(preferences.set("count", countFor(0)));
    }
    iterationTime =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin) / calibration;
  }

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Kill after 0 to 2 whole iterations and then anywhere inside the next one.
  std::uniform_int_distribution<int> wholeIterations(0, 2);
  std::uniform_int_distribution<long> thenMicroseconds(0, std::max(1L, iterationTime.count()));

  // 200 kills keep the suite quick; ORVIX_KILL_ROUNDS=1000 (or more) makes the long run, with
  // time in proportion.
  const int rounds = killRounds();
  const auto deadline = Clock::now() + std::chrono::seconds(60) * std::max(1, rounds / 200);
  long lastIteration = 0;
  double lastCount = 0;
  int round = 0;
  for (; round < rounds && Clock::now() < deadline; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) rewriteUntilKilled(folder, progress[1]);
    ::close(progress[1]);

    const int finished = wholeIterations(random);
    bool heard = awaitProgress(progress[0]);
    for (int i = 0; heard && i < finished; ++i) heard = awaitProgress(progress[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(thenMicroseconds(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(progress[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << status;
    ASSERT_TRUE(heard) << "the writer made no progress";

    // The raw file parses and holds two values that some iteration wrote whole.
    ASSERT_FALSE(fs::exists(folder / "preferences.json.corrupt"));
    const nlohmann::json document =
        nlohmann::json::parse(readText(file), nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(document.is_object()) << "the file does not parse";
    ASSERT_TRUE(document.contains("text") && document["text"].is_string());
    const std::optional<long> iteration = iterationOf(document["text"].get<std::string>());
    ASSERT_TRUE(iteration.has_value()) << "half-written text";
    ASSERT_GE(*iteration, lastIteration + finished) << "finished iterations were lost";

    // The count is written just after the text of the same iteration, so it is the whole count
    // of this iteration or of an earlier one, and never older than the one seen before.
    ASSERT_TRUE(document.contains("count") && document["count"].is_number_float());
    const double count = document["count"].get<double>();
    const double countIteration = count - 0.25;
    EXPECT_TRUE(countIteration == std::floor(countIteration) && countIteration >= lastCount &&
                countIteration <= static_cast<double>(*iteration))
        << "count " << count << " beside text of iteration " << *iteration;

    // The store reads back exactly what is in the file.
    const Preferences reopened(folder);
    EXPECT_EQ(reopened.string("text"), document["text"].get<std::string>());
    EXPECT_EQ(reopened.number("count"), count);

    lastIteration = *iteration;
    lastCount = countIteration;
  }
  // On a very slow disk fewer rounds fit in the time; a quarter of them still proves the point.
  EXPECT_GE(round, rounds / 4) << "too few rounds in the time";
  RecordProperty("kills", round);
  std::cout << "killed the writer " << round << " times, last iteration " << lastIteration << "\n";
}

}  // namespace
}  // namespace platform
