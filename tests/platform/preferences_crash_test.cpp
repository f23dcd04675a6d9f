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
#include <functional>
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

// A writer in a child process, killed at a random moment of its work.
class RandomKills {
 public:
  // `iterationTime`: how long one iteration of the writer takes, to spread the kills over it.
  explicit RandomKills(std::chrono::microseconds iterationTime)
      : seed_(std::random_device{}()),
        random_(seed_),
        thenMicroseconds_(0, std::max(1L, static_cast<long>(iterationTime.count()))) {}

  unsigned seed() const { return seed_; }

  // Starts `writer` in a child (it sends one byte on the descriptor it is given when it has read
  // the store and one after every finished iteration), lets it finish 0 to 2 whole iterations,
  // then kills it anywhere inside the next one. Returns how many iterations it surely finished.
  int killOnce(const std::function<void(int progress)>& writer) {
    int progress[2];
    if (::pipe(progress) != 0) {
      ADD_FAILURE() << "no pipe";
      return 0;
    }
    const pid_t child = ::fork();
    if (child < 0) {
      ADD_FAILURE() << "no fork";
      return 0;
    }
    if (child == 0) {
      writer(progress[1]);
      ::_exit(0);
    }
    ::close(progress[1]);

    const int finished = wholeIterations_(random_);
    bool heard = awaitProgress(progress[0]);
    for (int i = 0; heard && i < finished; ++i) heard = awaitProgress(progress[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(thenMicroseconds_(random_)));
    EXPECT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    ::close(progress[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << status;
    EXPECT_TRUE(heard) << "the writer made no progress";
    return finished;
  }

 private:
  unsigned seed_;
  std::mt19937 random_;
  std::uniform_int_distribution<int> wholeIterations_{0, 2};
  std::uniform_int_distribution<long> thenMicroseconds_;
};

template <class Iteration>
std::chrono::microseconds timeOf(Iteration iteration) {
  constexpr int calibration = 8;
  const auto begin = Clock::now();
  for (int i = 0; i < calibration; ++i) iteration();
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin) / calibration;
}

// 200 kills keep the suite quick; ORVIX_KILL_ROUNDS=1000 (or more) makes the long run, with time
// in proportion.
Clock::time_point deadlineFor(int rounds) {
  return Clock::now() + std::chrono::seconds(60) * std::max(1, rounds / 200);
}

TEST(PreferencesCrashSafety, AWriterKilledAtAnyMomentLeavesACompleteFile) {
  const orvix::testing::TemporaryFolder temporary(fastestFolder());
  const fs::path folder = temporary.path() / "orvix";
  const fs::path file = folder / "preferences.json";

  RandomKills kills([&] {
    Preferences preferences(folder);
    return timeOf([&] {
      ASSERT_TRUE(preferences.set("text", textFor(0)));
      ASSERT_TRUE(preferences.set("count", countFor(0)));
    });
  }());
  SCOPED_TRACE("seed " + std::to_string(kills.seed()));

  const int rounds = killRounds();
  const auto deadline = deadlineFor(rounds);
  long lastIteration = 0;
  double lastCount = 0;
  int round = 0;
  for (; round < rounds && Clock::now() < deadline; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int finished =
        kills.killOnce([&](int progress) { rewriteUntilKilled(folder, progress); });
    ASSERT_FALSE(::testing::Test::HasFailure());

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

// The acceptance of the legal pack as the app stores it: a version and the time of accepting,
// written together. Iteration `i` stores the version "pack-<i>" and the time i + 0.5.
bool storeAcceptance(Preferences& preferences, long i) {
  return preferences.setAll({{"legalAcceptedVersion", "pack-" + std::to_string(i)},
                             {"legalAcceptedAt", static_cast<double>(i) + 0.5}});
}

// The child: accepts again and again until it is killed, picking up after the last acceptance
// stored (or at 0 before the first).
[[noreturn]] void acceptUntilKilled(const fs::path& folder, int progress) {
  Preferences preferences(folder);
  long i = 0;
  if (const std::optional<double> at = preferences.number("legalAcceptedAt")) {
    i = static_cast<long>(*at) + 1;
  }
  if (::write(progress, "r", 1) != 1) ::_exit(4);
  for (;; ++i) {
    if (!storeAcceptance(preferences, i)) ::_exit(5);
    if (::write(progress, "i", 1) != 1) ::_exit(7);
  }
}

TEST(PreferencesCrashSafety, AnAcceptanceKilledAtAnyMomentStoresBothKeysOrNeither) {
  const orvix::testing::TemporaryFolder temporary(fastestFolder());
  const fs::path folder = temporary.path() / "orvix";
  const fs::path file = folder / "preferences.json";

  RandomKills kills([&] {
    Preferences preferences(folder);
    return timeOf([&] { ASSERT_TRUE(storeAcceptance(preferences, 0)); });
  }());
  SCOPED_TRACE("seed " + std::to_string(kills.seed()));
  // Start before any acceptance, beside a setting of another part of the app.
  fs::remove_all(folder);
  ASSERT_TRUE(Preferences(folder).set("other", std::string("kept")));

  const int rounds = killRounds();
  const auto deadline = deadlineFor(rounds);
  long last = -1;
  int round = 0;
  int withNeither = 0;
  for (; round < rounds && Clock::now() < deadline; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int finished = kills.killOnce([&](int progress) { acceptUntilKilled(folder, progress); });
    ASSERT_FALSE(::testing::Test::HasFailure());

    const nlohmann::json document =
        nlohmann::json::parse(readText(file), nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(document.is_object()) << "the file does not parse";
    ASSERT_EQ(document.value("other", ""), "kept") << "another setting was lost";
    const bool version = document.contains("legalAcceptedVersion");
    const bool at = document.contains("legalAcceptedAt");
    ASSERT_EQ(version, at) << "one key without the other: " << document.dump();
    if (!version) {
      ASSERT_EQ(last, -1) << "an acceptance stored before was lost";
      ASSERT_EQ(finished, 0) << "a finished acceptance was lost";
      ++withNeither;
      continue;
    }
    // Both from the same acceptance, and none lost that the writer had finished.
    const double time = document["legalAcceptedAt"].get<double>();
    const long i = static_cast<long>(time);
    ASSERT_EQ(time, static_cast<double>(i) + 0.5);
    ASSERT_EQ(document["legalAcceptedVersion"], "pack-" + std::to_string(i))
        << "the version and the time of two different acceptances";
    ASSERT_GE(i, last + finished) << "finished acceptances were lost";
    last = i;
  }
  EXPECT_GE(round, rounds / 4) << "too few rounds in the time";
  RecordProperty("kills", round);
  std::cout << "killed the accepting writer " << round << " times (" << withNeither
            << " before its first acceptance), last acceptance " << last << "\n";
}

}  // namespace
}  // namespace platform
