#include "platform/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "file_text.h"
#include "forked_child.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using orvix::testing::entries;
using orvix::testing::readText;
using orvix::testing::writeText;

class PreferencesTest : public testing::Test {
 protected:
  orvix::testing::TemporaryFolder temporary;
  const fs::path folder = temporary.path() / "orvix";
  const fs::path file = folder / "preferences.json";
};

struct RoundTrip {
  std::string key;
  Preferences::Value value;
};

const std::vector<RoundTrip> roundTrips = {
    {"legalAcceptedVersion", std::string("za-counsel-draft-2026-07-14")},
    {"legalAcceptedAt", 1784012345.678901},
    {"empty", std::string()},
    {"digits", std::string("42")},
    {"quoted", std::string("say \"hi\"\\ \n\t\x01 end")},
    {"unicode", std::string("\u00FCber \u2713 \U0001F600")},
    {"whole", 42.0},
    {"fraction", 0.1},
    {"negative", -2.5},
    {"tiny", 5e-324},
    {"huge", 1.7976931348623157e308},
    {"zero", 0.0},
    {"emoji key \U0001F511", std::string("value")},
};

void expectHolds(const Preferences& preferences, const RoundTrip& row) {
  SCOPED_TRACE(row.key);
  const std::optional<Preferences::Value> value = preferences.value(row.key);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->index(), row.value.index()) << "the type changed";
  EXPECT_EQ(*value, row.value);
  if (std::holds_alternative<std::string>(row.value)) {
    EXPECT_EQ(preferences.string(row.key), std::get<std::string>(row.value));
    EXPECT_EQ(preferences.number(row.key), std::nullopt);
  } else {
    EXPECT_EQ(preferences.number(row.key), std::get<double>(row.value));
    EXPECT_EQ(preferences.string(row.key), std::nullopt);
  }
}

TEST_F(PreferencesTest, ValuesKeepTheirTypesAndSurviveReopening) {
  {
    Preferences preferences(folder);
    for (const RoundTrip& row : roundTrips) {
      ASSERT_TRUE(
          std::visit([&](const auto& v) { return preferences.set(row.key, v); }, row.value));
      expectHolds(preferences, row);
    }
  }
  const Preferences reopened(folder);
  for (const RoundTrip& row : roundTrips) expectHolds(reopened, row);

  // The file itself says which is which: strings are JSON strings, numbers are JSON numbers.
  const Json document = Json::parse(readText(file));
  EXPECT_TRUE(document.at("legalAcceptedVersion").is_string());
  EXPECT_TRUE(document.at("digits").is_string());
  EXPECT_TRUE(document.at("legalAcceptedAt").is_number());
  EXPECT_TRUE(document.at("whole").is_number());
}

TEST_F(PreferencesTest, ASetReplacesTheValueAndItsType) {
  Preferences preferences(folder);
  ASSERT_TRUE(preferences.set("key", std::string("text")));
  ASSERT_TRUE(preferences.set("key", 3.25));
  EXPECT_EQ(preferences.number("key"), 3.25);
  EXPECT_EQ(preferences.string("key"), std::nullopt);

  const Preferences reopened(folder);
  EXPECT_EQ(reopened.number("key"), 3.25);
  EXPECT_EQ(reopened.string("key"), std::nullopt);
}

TEST_F(PreferencesTest, MissingFileReadsAsEmptyAndOpeningCreatesNothing) {
  const Preferences preferences(folder);
  EXPECT_EQ(preferences.value("legalAcceptedVersion"), std::nullopt);
  EXPECT_EQ(preferences.file(), file);
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(PreferencesTest, FileIsPrivateAndLeavesNoTemporaryFilesBehind) {
  Preferences preferences(temporary.path() / "deep" / "orvix");
  ASSERT_TRUE(preferences.set("key", std::string("value")));
  struct stat info {};
  ASSERT_EQ(::stat(preferences.file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  ASSERT_EQ(::stat(preferences.file().parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(entries(preferences.file().parent_path()),
            std::vector<std::string>{"preferences.json"});

  // A file that someone made readable to all becomes private again on the next write.
  ASSERT_EQ(::chmod(preferences.file().c_str(), 0644), 0);
  ASSERT_TRUE(preferences.set("key", 2.0));
  ASSERT_EQ(::stat(preferences.file().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(PreferencesTest, OtherMembersOfTheFileArePreservedOnRewrite) {
  fs::create_directories(folder);
  writeText(file, R"({"flag": true, "list": [1, "two"], "nested": {"a": null}, "name": "kept",
                      "count": 7})");
  Preferences preferences(folder);
  EXPECT_EQ(preferences.string("name"), "kept");
  EXPECT_EQ(preferences.number("count"), 7.0);
  EXPECT_EQ(preferences.value("flag"), std::nullopt);
  ASSERT_TRUE(preferences.set("legalAcceptedAt", 12.5));

  const Json document = Json::parse(readText(file));
  EXPECT_EQ(document.at("flag"), true);
  EXPECT_EQ(document.at("list"), Json::parse(R"([1, "two"])"));
  EXPECT_EQ(document.at("nested"), Json::parse(R"({"a": null})"));
  EXPECT_EQ(document.at("name"), "kept");
  EXPECT_EQ(document.at("count"), 7);
  EXPECT_EQ(document.at("legalAcceptedAt"), 12.5);
}

TEST_F(PreferencesTest, CorruptFilesAreSetAsideAndNeverOverwritten) {
  const std::string damagedFiles[] = {
      "{\"legalAcceptedVersion\": \"za-coun",  // cut short
      "not json at all",
      "",
      "[\"an\", \"array\"]",
      "\"a string\"",
      "{\"a\": 1} {\"b\": 2}",
      std::string("{\"a\":\0}", 8),
  };
  for (const std::string& damaged : damagedFiles) {
    SCOPED_TRACE(testing::PrintToString(damaged));
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeText(file, damaged);

    Preferences preferences(folder);
    EXPECT_EQ(preferences.value("legalAcceptedVersion"), std::nullopt);
    const fs::path aside = folder / "preferences.json.corrupt";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readText(aside), damaged);

    ASSERT_TRUE(preferences.set("legalAcceptedVersion", std::string("v2")));
    EXPECT_EQ(readText(aside), damaged);
    EXPECT_EQ(Preferences(folder).string("legalAcceptedVersion"), "v2");
  }
}

TEST_F(PreferencesTest, ASecondCorruptFileDoesNotReplaceTheFirst) {
  fs::create_directories(folder);
  writeText(file, "first damage");
  Preferences(folder).set("key", 1.0);
  writeText(file, "second damage");
  const Preferences preferences(folder);
  EXPECT_EQ(preferences.value("key"), std::nullopt);

  EXPECT_EQ(readText(folder / "preferences.json.corrupt"), "first damage");
  std::vector<std::string> others;
  for (const std::string& name : entries(folder)) {
    if (name.starts_with("preferences.json.corrupt.")) others.push_back(name);
  }
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(readText(folder / others[0]), "second damage");
}

TEST_F(PreferencesTest, AFileThatCannotBeReadReadsAsEmptyAndIsNotSetAside) {
  fs::create_directories(folder);
  const std::string original = R"({"legalAcceptedVersion": "v1"})";
  writeText(file, original);
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  // Root may read any file, so a root run reads as an unprivileged user in a child of its own;
  // that user needs only to reach the file.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(temporary.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0711), 0);
  }
  const std::string outcome = runInChild(
      [&] {
        if (!dropPrivileges()) return 10;
        if (::access(file.c_str(), R_OK) == 0) return 11;
        const Preferences preferences(folder);
        if (preferences.value("legalAcceptedVersion")) return 1;
        if (fs::exists(folder / "preferences.json.corrupt")) return 2;
        return 0;
      },
      10);
  ASSERT_EQ(outcome, "exit 0") << "1: read it, 2: set it aside, 10: could not drop privileges, "
                                  "11: the file is readable after all";
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(readText(file), original);
  EXPECT_EQ(entries(folder), std::vector<std::string>{"preferences.json"});
}

TEST_F(PreferencesTest, AFolderInPlaceOfTheFileReadsAsEmptyAndIsNotSetAside) {
  // Unreadable for every user, root included: reading a folder fails.
  fs::create_directories(file);
  Preferences preferences(folder);
  EXPECT_EQ(preferences.value("legalAcceptedVersion"), std::nullopt);
  EXPECT_FALSE(fs::exists(folder / "preferences.json.corrupt"));
  EXPECT_TRUE(fs::is_directory(file));

  // The write cannot replace a folder; the value is still held for the rest of the run.
  EXPECT_FALSE(preferences.set("legalAcceptedVersion", std::string("v1")));
  EXPECT_EQ(preferences.string("legalAcceptedVersion"), "v1");
  EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheValueForTheRun) {
  writeText(temporary.path() / "not-a-folder", "");
  Preferences preferences(temporary.path() / "not-a-folder" / "orvix");
  EXPECT_FALSE(preferences.set("legalAcceptedAt", 99.5));
  EXPECT_EQ(preferences.number("legalAcceptedAt"), 99.5);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    apply(value);
  }
  ~ScopedEnvironment() { apply(old_ ? old_->c_str() : nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void apply(const char* value) {
    if (value) {
      ::setenv(name_.c_str(), value, 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

TEST(PreferencesFolder, IsUnderXdgConfigHomeWhenAbsoluteElseUnderHome) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  const Case cases[] = {
      {"/custom/config", "/home/ada", "/custom/config/orvix"},
      {nullptr, "/home/ada", "/home/ada/.config/orvix"},
      {"", "/home/ada", "/home/ada/.config/orvix"},
      {"relative/config", "/home/ada", "/home/ada/.config/orvix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    const ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdg);
    const ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(Preferences::standardFolder("orvix"), c.expected);
  }
}

}  // namespace
}  // namespace platform

TEST(PreferencesHardening, RefusesNumbersJsonCannotHoldAndKeepsThePreviousValue) {
  orvix::testing::TemporaryFolder temporary;
  platform::Preferences store(temporary.path());
  ASSERT_TRUE(store.set("legalAcceptedAt", 12.5));
  EXPECT_FALSE(store.set("legalAcceptedAt", std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(store.set("legalAcceptedAt", std::numeric_limits<double>::infinity()));
  EXPECT_EQ(platform::Preferences(temporary.path()).number("legalAcceptedAt"), 12.5);
}

TEST(PreferencesHardening, RefusesKeysAndTextsThatAreNotUtf8AndKeepsThePreviousValue) {
  orvix::testing::TemporaryFolder temporary;
  platform::Preferences store(temporary.path());
  ASSERT_TRUE(store.set("legalAcceptedVersion", std::string("v1")));
  for (const std::string bad : {"\xFF", "cut \xC3", "\xED\xA0\x80"}) {
    SCOPED_TRACE(testing::PrintToString(bad));
    EXPECT_FALSE(store.set("legalAcceptedVersion", bad));
    EXPECT_FALSE(store.set(bad, std::string("v2")));
    EXPECT_FALSE(store.set(bad, 2.0));
    EXPECT_EQ(store.string("legalAcceptedVersion"), "v1");
    EXPECT_EQ(store.value(bad), std::nullopt);
  }
  const platform::Preferences reopened(temporary.path());
  EXPECT_EQ(reopened.string("legalAcceptedVersion"), "v1");
}

TEST(PreferencesHardening, RemovesTemporaryFilesAbandonedByAKilledWriter) {
  orvix::testing::TemporaryFolder temporary;
  const auto stale = temporary.path() / ".preferences.json.ABANDONED.tmp";
  const auto fresh = temporary.path() / ".preferences.json.INFLIGHT.tmp";
  std::ofstream(stale) << "{\"half\":";
  std::ofstream(fresh) << "{\"half\":";
  std::filesystem::last_write_time(
      stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  platform::Preferences store(temporary.path());
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(fresh)) << "a write that may still be in flight is kept";
}
