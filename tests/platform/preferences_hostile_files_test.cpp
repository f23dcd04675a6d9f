// The preferences store facing files that an attacker, a stray `sudo` run or a dotfile manager
// leaves in its place.

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "file_text.h"
#include "forked_child.h"
#include "platform/preferences.h"
#include "platform/preferences_file.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using orvix::testing::entries;
using orvix::testing::readText;
using orvix::testing::writeText;

// Each test gets a fresh temporary folder with an empty "orvix" folder inside it for the store,
// whose file is preferences.json there.
class HostilePreferencesFile : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(folder); }

  // Declared before folder and file so that it is built first, because their initialisers call
  // temporary.path().
  orvix::testing::TemporaryFolder temporary;
  const fs::path folder = temporary.path() / "orvix";
  const fs::path file = folder / "preferences.json";
};

// `levels` arrays or objects nested inside each other under "other", the top-level object
// counting as the first level.
std::string nestedFile(int levels, bool objects) {
  // For 3 levels of arrays this gives the opening text, "[[" from the loop (levels 2 and 3), "1",
  // "]]" and the closing brace: {"name": "kept", "other": [[1]]}.
  std::string text = R"({"name": "kept", "other": )";
  for (int i = 1; i < levels; ++i) text += objects ? R"({"a": )" : "[";
  text += "1";
  text.append(static_cast<size_t>(levels - 1), objects ? '}' : ']');
  return text + "}";
}

struct NestingCase {
  std::string name;
  int levels;
  bool objects;
  // Whether the store is expected to read the file rather than set it aside.
  bool kept;
};

TEST_F(HostilePreferencesFile, FilesNestedDeeperThan64LevelsAreSetAsideWithoutACrash) {
  // 64 levels is the deepest file kept and 65 the shallowest set aside. The 400 000-level case
  // stays below the size limit, so only the depth can reject it.
  const NestingCase cases[] = {
      {"64 levels of arrays", 64, false, true},
      {"64 levels of objects", 64, true, true},
      {"65 levels of arrays", 65, false, false},
      {"65 levels of objects", 65, true, false},
      {"400 000 levels of arrays, under the size limit", 400'000, false, false},
  };
  for (const NestingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, so a set-aside file from the case before cannot be
    // mistaken for this one's.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string text = nestedFile(c.levels, c.objects);
    // Checked so that any rejection comes from the nesting and not from the size limit.
    ASSERT_LT(text.size(), preferences_file::maximumSize);
    writeText(file, text);

    Preferences preferences(folder);
    EXPECT_EQ(preferences.string("name"),
              c.kept ? std::optional<std::string>("kept") : std::nullopt);
    // A write must work whether or not the file was read, and a second store must read the value
    // back from disk.
    ASSERT_TRUE(preferences.set("legalAcceptedVersion", std::string("v2")));
    EXPECT_EQ(Preferences(folder).string("legalAcceptedVersion"), "v2");

    const Json written = Json::parse(readText(file));
    if (c.kept) {
      Json expected = Json::parse(text);
      expected["legalAcceptedVersion"] = "v2";
      EXPECT_EQ(written, expected) << "the deep value must survive the rewrite";
    } else {
      // A set-aside file contributes nothing, so the rewrite holds only the key just set.
      EXPECT_EQ(written, Json::parse(R"({"legalAcceptedVersion": "v2"})"));
      EXPECT_TRUE(readText(folder / "preferences.json.corrupt") == text) << "not set aside whole";
    }
  }
}

// The JSON parser takes a NUL byte for the end of its input: an object before one read as the
// whole file, and the bytes after it were lost on the next write.
TEST_F(HostilePreferencesFile, ANulByteAnywhereMakesTheFileCorruptAndSetAsideWhole) {
  using namespace std::string_literals;
  // In the first three cases the whole valid object comes before the NUL. The others put the NUL
  // before it, inside a string value, or between two members.
  const std::string valid = R"({"legalAcceptedVersion":"old"})";
  const std::string cases[] = {
      valid + "\0"s + R"({"legalAcceptedVersion":"new","other":"kept"})",
      valid + "\0"s,
      valid + "\n" + std::string(4096, '\0'),  // zeros where a crash left a block unwritten
      "\0"s + valid,
      R"({"legalAcceptedVersion":"o)" + "\0"s + R"(ld"})",
      R"({"legalAcceptedVersion":"old",)" + "\0"s + R"("other":"kept"})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text.substr(0, 80)));
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeText(file, text);

    Preferences preferences(folder);
    EXPECT_EQ(preferences.value("legalAcceptedVersion"), std::nullopt);
    // Merely opening the store moves the file aside, so the folder holds only the corrupt copy
    // until something is written.
    EXPECT_EQ(entries(folder), std::vector<std::string>{"preferences.json.corrupt"});
    EXPECT_TRUE(readText(folder / "preferences.json.corrupt") == text) << "not set aside whole";

    // The first write starts a new file from the one key and leaves the set-aside copy byte for
    // byte as it was.
    ASSERT_TRUE(preferences.set("legalAcceptedAt", 12.5));
    EXPECT_EQ(Json::parse(readText(file)), Json::parse(R"({"legalAcceptedAt": 12.5})"));
    EXPECT_TRUE(readText(folder / "preferences.json.corrupt") == text) << "the set-aside changed";
  }
}

TEST_F(HostilePreferencesFile, FilesOverOneMegabyteAreSetAsideUnparsed) {
  const std::string head = R"({"name":"kept","padding":")";
  const std::string tail = R"("})";
  // The exact limit and one byte over it mark the boundary.
  for (const size_t size : {preferences_file::maximumSize, preferences_file::maximumSize + 1}) {
    SCOPED_TRACE(size);
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The head is 26 characters and the tail 2, so the padding is size minus 28 x's and the text
    // is exactly size bytes long.
    const std::string text = head + std::string(size - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(text.size(), size);
    writeText(file, text);

    const Preferences preferences(folder);
    if (size <= preferences_file::maximumSize) {
      EXPECT_EQ(preferences.string("name"), "kept");
      // At the limit the file is read in place and nothing is renamed.
      EXPECT_EQ(entries(folder), std::vector<std::string>{"preferences.json"});
    } else {
      EXPECT_EQ(preferences.string("name"), std::nullopt);
      EXPECT_EQ(entries(folder), std::vector<std::string>{"preferences.json.corrupt"});
      // Compared as a flag: a failure would otherwise print a megabyte.
      EXPECT_TRUE(readText(folder / "preferences.json.corrupt") == text) << "not set aside whole";
    }
  }
}

TEST_F(HostilePreferencesFile, TheFileIsWrittenAsCompactJson) {
  // Indented by someone else: the rewrite must not indent by depth, which made a nested value
  // grow a hundredfold.
  writeText(file,
            "{\n  \"nested\": {\"a\": [1, {\"b\": [2, 3]}], \"c\": \"x\"},\n"
            "  \"name\": \"kept\"\n}\n");
  Preferences preferences(folder);
  ASSERT_TRUE(preferences.set("legalAcceptedAt", 12.5));
  const std::string written = readText(file);
  const Json document = Json::parse(written);
  // The whole file must be one compact dump plus a trailing newline, whatever indentation it had
  // before.
  EXPECT_EQ(written, document.dump() + "\n");
  // The nested value survives intact; only its layout changes.
  EXPECT_EQ(document.at("nested"), Json::parse(R"({"a": [1, {"b": [2, 3]}], "c": "x"})"));
  EXPECT_EQ(document.at("name"), "kept");
}

struct SpecialFileCase {
  std::string name;
  std::function<void(const fs::path& folder, const fs::path& file)> make;
};

TEST_F(HostilePreferencesFile, AFifoInPlaceOfTheFileNeitherBlocksNorIsReplaced) {
  // Both cases leave a FIFO at the store's path, either directly or through a link whose relative
  // target resolves inside the folder.
  const SpecialFileCase cases[] = {
      {"a FIFO", [](const fs::path&, const fs::path& file) { ::mkfifo(file.c_str(), 0600); }},
      {"a link to a FIFO",
       [](const fs::path& folder, const fs::path& file) {
         ::mkfifo((folder / "pipe").c_str(), 0600);
         fs::create_symlink("pipe", file);
       }},
  };
  for (const SpecialFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.make(folder, file);
    ASSERT_TRUE(fs::is_fifo(file));
    const std::vector<std::string> before = entries(folder);

    // Opening a FIFO for reading can block when there is no writer. The store therefore runs in a
    // child process, so a blocked open cannot stop the test process, and the outcome is compared
    // as text such as "exit 0".
    const std::string outcome = runInChild(
        [&] {
          Preferences preferences(folder);
          if (preferences.value("legalAcceptedVersion")) return 1;
          // Writing must fail rather than replace the FIFO.
          if (preferences.set("legalAcceptedVersion", std::string("v2"))) return 2;
          // After the failed write, the value is still held in memory.
          if (preferences.string("legalAcceptedVersion") != "v2") return 3;
          return 0;
        },
        10);
    EXPECT_EQ(outcome, "exit 0") << "1: read something, 2: wrote over it, 3: lost the value";
    // Nothing was added, renamed or removed in the folder.
    EXPECT_EQ(entries(folder), before);
    EXPECT_TRUE(fs::is_fifo(file));
  }
}

TEST_F(HostilePreferencesFile, AFileThatCannotBeReadIsSetAsideBeforeTheFirstWrite) {
  const std::string original = R"({"legalAcceptedVersion": "v1", "other": "kept"})";
  writeText(file, original);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);

  // Run as root, the test leaves the file root's and runs the store as another user who owns the
  // folder: what a `sudo` run leaves behind. Otherwise the file is made unreadable to its owner.
  const bool root = ::geteuid() == 0;
  const UnprivilegedAccount other = unprivilegedAccount();
  if (root) {
    // 0711 lets the other account pass through the temporary folder to its own folder without
    // listing it.
    ASSERT_EQ(::chmod(temporary.path().c_str(), 0711), 0);
    // Owning the folder lets the other account create and rename entries in it, while the file
    // stays root's and readable only by root.
    ASSERT_EQ(::chown(folder.c_str(), other.user, other.group), 0);
  } else {
    ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  }

  const std::string outcome = runInChild(
      [&] {
        if (!dropPrivileges(other)) return 10;
        // A process that can read the file anyway cannot test this case; code 11 turns into a skip
        // below.
        if (::access(file.c_str(), R_OK) == 0) return 11;
        Preferences preferences(folder);
        if (preferences.value("legalAcceptedVersion")) return 1;
        // Reading alone must leave the file where it is; it is moved only when the first write is
        // made.
        if (fs::exists(folder / "preferences.json.unreadable")) return 2;
        if (!preferences.set("legalAcceptedVersion", std::string("v2"))) return 3;
        return 0;
      },
      10);
  if (outcome == "exit 11") GTEST_SKIP() << "this process may read any file";
  ASSERT_EQ(outcome, "exit 0") << "1: read it, 2: moved it when merely reading, 3: write failed";

  const fs::path aside = folder / "preferences.json.unreadable";
  ASSERT_TRUE(fs::exists(aside)) << "the file that could not be read is gone";
  // The set-aside file may still have mode 0, so it is opened up before its text is compared.
  ASSERT_EQ(::chmod(aside.c_str(), 0600), 0);
  EXPECT_EQ(readText(aside), original);
  EXPECT_EQ(Preferences(folder).string("legalAcceptedVersion"), "v2");
  EXPECT_EQ(entries(folder),
            (std::vector<std::string>{"preferences.json", "preferences.json.unreadable"}));
}

struct OccupantCase {
  std::string name;
  std::function<void(const fs::path& aside)> make;
  std::function<bool(const fs::path& aside)> unchanged;
};

TEST_F(HostilePreferencesFile, ASetAsideNameTakenByAnythingIsNeverReplaced) {
  const fs::path elsewhere = temporary.path() / "elsewhere";
  const OccupantCase cases[] = {
      {"a dangling link", [&](const fs::path& aside) { fs::create_symlink(elsewhere, aside); },
       [&](const fs::path& aside) {
         // The link must still point at the same place, and nothing may have been created through
         // it.
         return fs::is_symlink(aside) && fs::read_symlink(aside) == elsewhere &&
                !fs::exists(elsewhere);
       }},
      {"an empty folder", [](const fs::path& aside) { fs::create_directory(aside); },
       [](const fs::path& aside) { return fs::is_directory(aside) && fs::is_empty(aside); }},
  };
  for (const OccupantCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path aside = folder / "preferences.json.corrupt";
    c.make(aside);
    // Text that is not JSON, so the store sets it aside.
    writeText(file, "damaged");

    const Preferences preferences(folder);
    EXPECT_TRUE(c.unchanged(aside));
    const std::vector<std::string> names = entries(folder);
    // There are exactly two entries: the untouched occupant and the set-aside copy under a longer
    // name. No preferences.json remains after reading.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "preferences.json.corrupt");
    // With the plain set-aside name taken, the copy gets a name that starts with it followed by a
    // further dot.
    EXPECT_TRUE(names[1].starts_with("preferences.json.corrupt.")) << names[1];
    EXPECT_EQ(readText(folder / names[1]), "damaged");
  }
}

struct LinkCase {
  std::string name;
  // Makes the links from `file` (in the store's folder) and returns where they end.
  std::function<fs::path(const fs::path& root, const fs::path& file)> make;
  bool targetExists;
};

TEST_F(HostilePreferencesFile, ALinkedFileIsReplacedWhereItLivesAndTheLinkStays) {
  const LinkCase cases[] = {
      {"relative link",
       [](const fs::path& root, const fs::path& file) {
         // Resolved from the store's folder, ../dotfiles leads to the dotfiles folder beside it in
         // the temporary folder.
         fs::create_symlink("../dotfiles/orvix.json", file);
         return root / "dotfiles" / "orvix.json";
       },
       true},
      {"absolute link",
       [](const fs::path& root, const fs::path& file) {
         fs::create_symlink(root / "dotfiles" / "orvix.json", file);
         return root / "dotfiles" / "orvix.json";
       },
       true},
      {"chain of two links",
       [](const fs::path& root, const fs::path& file) {
         fs::create_directories(root / "links");
         // The file's link points at this second link, which is relative to the links folder and
         // ends at the same target.
         fs::create_symlink("../dotfiles/orvix.json", root / "links" / "preferences");
         fs::create_symlink(root / "links" / "preferences", file);
         return root / "dotfiles" / "orvix.json";
       },
       true},
      {"dangling link into an existing folder",
       [](const fs::path& root, const fs::path& file) {
         fs::create_symlink("../dotfiles/orvix.json", file);
         return root / "dotfiles" / "orvix.json";
       },
       false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All three folders a case can create are removed, so each case builds its links from scratch.
    for (const char* name : {"orvix", "dotfiles", "links"}) fs::remove_all(temporary.path() / name);
    fs::create_directories(folder);
    fs::create_directories(temporary.path() / "dotfiles");
    const fs::path target = c.make(temporary.path(), file);
    if (c.targetExists) writeText(target, R"({"name": "kept"})");
    // Kept in order to check that the write leaves the link's own text unchanged.
    const fs::path linkText = fs::read_symlink(file);

    Preferences preferences(folder);
    EXPECT_EQ(preferences.string("name"),
              c.targetExists ? std::optional<std::string>("kept") : std::nullopt);
    ASSERT_TRUE(preferences.set("legalAcceptedVersion", std::string("v2")));

    ASSERT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), linkText);
    // symlink_status is used so that the target itself, not anything it might point to, must be a
    // plain file.
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    Json expected = {{"legalAcceptedVersion", "v2"}};
    if (c.targetExists) expected["name"] = "kept";
    EXPECT_EQ(Json::parse(readText(target)), expected);
    EXPECT_EQ(Preferences(folder).string("legalAcceptedVersion"), "v2");
    // Each folder holds only its one file after the write.
    EXPECT_EQ(entries(folder), std::vector<std::string>{"preferences.json"});
    EXPECT_EQ(entries(target.parent_path()), std::vector<std::string>{"orvix.json"});
  }
}

TEST_F(HostilePreferencesFile, ACorruptFileBehindALinkIsSetAsideBesideIt) {
  const fs::path dotfiles = temporary.path() / "dotfiles";
  fs::create_directories(dotfiles);
  // A damaged file at the link's target, reached through a relative link.
  writeText(dotfiles / "orvix.json", "damaged");
  fs::create_symlink("../dotfiles/orvix.json", file);

  Preferences preferences(folder);
  // The set-aside copy lands beside the target in the dotfiles folder, not in the store's folder.
  EXPECT_EQ(readText(dotfiles / "orvix.json.corrupt"), "damaged");
  ASSERT_TRUE(preferences.set("legalAcceptedVersion", std::string("v2")));
  // The link survives the write, and the new content goes to the target.
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(Json::parse(readText(dotfiles / "orvix.json")),
            Json::parse(R"({"legalAcceptedVersion": "v2"})"));
  EXPECT_EQ(readText(dotfiles / "orvix.json.corrupt"), "damaged");
}

TEST_F(HostilePreferencesFile, ALoopOfLinksReadsAsEmptyAndIsLeftAlone) {
  // Two links point at each other, so the path never resolves to a file.
  fs::create_symlink("loop", file);
  fs::create_symlink("preferences.json", folder / "loop");
  Preferences preferences(folder);
  EXPECT_EQ(preferences.value("legalAcceptedVersion"), std::nullopt);
  // The write fails and the loop is left as it was, yet the value stays readable from this store
  // in memory.
  EXPECT_FALSE(preferences.set("legalAcceptedVersion", std::string("v2")));
  EXPECT_EQ(preferences.string("legalAcceptedVersion"), "v2");
  EXPECT_EQ(fs::read_symlink(file), "loop");
  EXPECT_EQ(fs::read_symlink(folder / "loop"), "preferences.json");
  EXPECT_EQ(entries(folder), (std::vector<std::string>{"loop", "preferences.json"}));
}

TEST(PreferencesFolders, EveryFolderMadeForTheStoreIsPrivate) {
  const orvix::testing::TemporaryFolder temporary;
  ASSERT_EQ(::chmod(temporary.path().c_str(), 0755), 0);
  // With umask 022 an ordinary mkdir would give 0755, but each folder the store makes must still
  // come out 0700.
  const mode_t previous = ::umask(022);
  Preferences preferences(temporary.path() / "config" / "apps" / "orvix");
  const bool written = preferences.set("legalAcceptedAt", 1.5);
  ::umask(previous);
  ASSERT_TRUE(written);

  const auto mode = [](const fs::path& path) {
    struct stat info {};
    // Keeps only the permission bits, and gives 0 when the path cannot be examined.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0u;
  };
  EXPECT_EQ(mode(temporary.path()), 0755u) << "a folder that existed is left as it was";
  // None of these three levels below the temporary folder existed before, so all were made by the
  // store.
  for (const fs::path& made : {temporary.path() / "config", temporary.path() / "config" / "apps",
                               temporary.path() / "config" / "apps" / "orvix"}) {
    EXPECT_EQ(mode(made), 0700u) << made;
  }
}

}  // namespace
}  // namespace platform
