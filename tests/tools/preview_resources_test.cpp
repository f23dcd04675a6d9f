// orvix-preview in a child with a phone-like stack and a bounded address space, fed the hostile
// inputs the app can meet: huge and broken text typed into fields, huge arguments, damaged
// preferences and frames too large to allocate. Each run must end by itself with an exit status,
// never a crash, an abort or a sanitizer report.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

using orvix::testing::previewBinary;

constexpr rlim_t stackLimit = rlim_t{8} << 20;
constexpr rlim_t addressSpaceLimit = rlim_t{512} << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

#if defined(__SANITIZE_THREAD__)
constexpr bool threadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool threadSanitizer = true;
#else
constexpr bool threadSanitizer = false;
#endif
#else
constexpr bool threadSanitizer = false;
#endif

// The largest single argument Linux passes to a program.
constexpr size_t longArgument = 100'000;

struct ResourceCase {
  std::string name;
  std::vector<std::string> arguments;
  int status;  // the exit status the preview must end with
  std::function<void(const fs::path& preferences)> prepare = nullptr;
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const ResourceCase& row, std::ostream* os) {
  *os << row.name;
}

std::vector<std::string> steps(const std::vector<std::string>& written) {
  std::vector<std::string> arguments;
  for (const std::string& step : written) arguments.insert(arguments.end(), {"--step", step});
  return arguments;
}

std::vector<std::string> join(std::vector<std::string> first,
                              const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The hostile inputs, one test each so that the slow ones (drawing a huge frame, shaping a
// hundred thousand characters) run side by side.
std::vector<ResourceCase> hostileInputs() {
  const std::string accept = "tap:Acknowledge beta notice";
  const std::vector<std::string> staking = {"--", "-orvixDestination", "staking"};
  const std::string field = "type:ORVIX amount=";
  std::string combining;  // one grapheme: a letter under thousands of accents
  combining += "e";
  while (combining.size() < longArgument - field.size() - 4) combining += "\u0301";

  const ResourceCase cases[] = {
      {"a long number typed",
       join(steps({accept, field + std::string(longArgument - 32, '9')}), staking), 0},
      {"bytes that are not UTF-8 typed",
       join(steps({accept, field + std::string(longArgument - 32, '\xff')}), staking), 0},
      {"one grapheme of thousands of accents typed",
       join(steps({accept, field + combining}), staking), 0},
      {"a long wallet address", {"--wallet", std::string(longArgument, 'a')}, 0},
      {"a long launch destination that is not UTF-8",
       {"--", "-orvixDestination", std::string(longArgument, '\xc3')},
       0},
      {"many steps", join(steps(std::vector<std::string>(500, "settle")), {}), 0},
      // 32767 x 4096 pixels would take 537 MB in one piece; drawn in bands it fits.
      {"a frame larger than the address space allows",
       {"--size", "10000x1250", "--scale", "3.2767"},
       0},
      {"preferences nested far too deep",
       {},
       0,
       [](const fs::path& folder) {
         writeText(folder / "preferences.json",
                   "{\"a\":" + std::string(400'000, '[') + std::string(400'000, ']') + "}");
       }},
      {"preferences of a megabyte of keys",
       {},
       0,
       [](const fs::path& folder) {
         std::string text = "{";
         for (int i = 0; text.size() < (size_t{1} << 20) - 64; ++i) {
           text += "\"k" + std::to_string(i) + "\":\"" + std::string(16, 'v') + "\",";
         }
         writeText(folder / "preferences.json", text + "\"legalAcceptedVersion\":\"v1\"}");
       }},
  };
  return {std::begin(cases), std::end(cases)};
}

class PreviewResources : public ::testing::TestWithParam<ResourceCase> {};

TEST_P(PreviewResources, HostileInputEndsCleanlyWithinAStackAndAddressSpaceLimit) {
  ASSERT_TRUE(fs::exists(previewBinary)) << "build orvix-preview first: " << previewBinary;
  const ResourceCase& row = GetParam();
  const orvix::testing::TemporaryFolder temporary;
  const fs::path preferences = temporary.path() / "prefs";
  fs::create_directories(preferences);
  if (row.prepare) row.prepare(preferences);
  std::vector<std::string> arguments{"--prefs", preferences.string(),
                                     "--png",   (temporary.path() / "frame.png").string(),
                                     "--tree",  (temporary.path() / "tree.json").string()};
  arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());

  std::set<std::string> removed = orvix::testing::displayVariables();
  std::map<std::string, std::string> added{{"TMPDIR", temporary.path().string()}};
  orvix::testing::ResourceLimits limits{.stackBytes = stackLimit,
                                        .addressSpaceBytes = addressSpaceLimit};
  if (addressSanitizer) {
    // AddressSanitizer reserves terabytes of shadow address space up front, so the limit is
    // its allocator's: no allocation over 512 MB, and a refused one returns null as under
    // RLIMIT_AS.
    limits.addressSpaceBytes = RLIM_INFINITY;
    added["ASAN_OPTIONS"] = "allocator_may_return_null=1:max_allocation_size_mb=512";
  }
  if (threadSanitizer) {
    // ThreadSanitizer maps its shadow and its allocator's space at fixed addresses and cannot
    // start under RLIMIT_AS at all: its allocator takes the limit instead, as above.
    limits.addressSpaceBytes = RLIM_INFINITY;
    const char* inherited = std::getenv("TSAN_OPTIONS");
    added["TSAN_OPTIONS"] = std::string(inherited != nullptr ? inherited : "") +
                            ":allocator_may_return_null=1:max_allocation_size_mb=512";
  }
  const orvix::testing::ProgramRun run =
      orvix::testing::runProgram(previewBinary, arguments, removed, added, limits);
  EXPECT_EQ(run.status, row.status) << run.err.substr(0, 4000);
  // A sanitizer's finding; its warning that an allocation was refused is the limit at work.
  for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error",
                             "WARNING: ThreadSanitizer"}) {
    EXPECT_EQ(run.err.find(report), std::string::npos) << run.err.substr(0, 4000);
  }
}

std::string caseName(const ::testing::TestParamInfo<ResourceCase>& info) {
  std::string name;
  bool upper = true;
  for (const char c : info.param.name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Hostile, PreviewResources, ::testing::ValuesIn(hostileInputs()), caseName);

}  // namespace
