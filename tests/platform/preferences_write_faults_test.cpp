#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "file_text.h"
#include "platform/preferences.h"
#include "platform/preferences_file.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using orvix::testing::entries;
using orvix::testing::readText;
using preferences_file::WriteStep;

// Faults injected into the writer for one scope.
class InjectedWriteFaults {
 public:
  explicit InjectedWriteFaults(std::function<int(WriteStep)> fault) {
    preferences_file::injectWriteFaults(std::move(fault));
  }
  ~InjectedWriteFaults() { preferences_file::injectWriteFaults({}); }
  InjectedWriteFaults(const InjectedWriteFaults&) = delete;
  InjectedWriteFaults& operator=(const InjectedWriteFaults&) = delete;
};

const char* nameOf(WriteStep step) {
  switch (step) {
    case WriteStep::createTemporary:
      return "create temporary";
    case WriteStep::write:
      return "write";
    case WriteStep::fsync:
      return "fsync";
    case WriteStep::close:
      return "close";
    case WriteStep::rename:
      return "rename";
    case WriteStep::openFolder:
      return "open folder";
    case WriteStep::fsyncFolder:
      return "fsync folder";
  }
  return "?";
}

class PreferencesWriteFaults : public ::testing::Test {
 protected:
  orvix::testing::TemporaryFolder temporary;
  const fs::path folder = temporary.path() / "orvix";
  const fs::path file = folder / "preferences.json";
};

TEST_F(PreferencesWriteFaults, AWriteAsksBeforeEveryStepInOrder) {
  Preferences preferences(folder);
  std::vector<WriteStep> asked;
  {
    const InjectedWriteFaults record([&asked](WriteStep step) {
      asked.push_back(step);
      return 0;
    });
    ASSERT_TRUE(preferences.set("legalAcceptedVersion", std::string("v1")));
  }
  EXPECT_EQ(asked, (std::vector<WriteStep>{WriteStep::createTemporary, WriteStep::write,
                                           WriteStep::fsync, WriteStep::close, WriteStep::rename,
                                           WriteStep::openFolder, WriteStep::fsyncFolder}));
  EXPECT_EQ(Preferences(folder).string("legalAcceptedVersion"), "v1");
}

// Every step failing with every error a full, broken or locked-down disk gives: the failure is
// reported, the file on disk is whole (the previous one until the rename, the new one after it),
// no temporary file is left, the value is kept for the run, and the next write succeeds.
TEST_F(PreferencesWriteFaults, AFailureAtAnyStepKeepsAWholeFileAndTheStoreWorking) {
  const WriteStep steps[] = {WriteStep::createTemporary, WriteStep::write,  WriteStep::fsync,
                             WriteStep::close,           WriteStep::rename, WriteStep::openFolder,
                             WriteStep::fsyncFolder};
  const int errors[] = {ENOSPC, EIO, EACCES};
  for (const WriteStep failing : steps) {
    for (const int error : errors) {
      SCOPED_TRACE(std::string(nameOf(failing)) + " fails with " + std::strerror(error));
      fs::remove_all(folder);
      Preferences preferences(folder);
      // A value long enough that a write cut in half leaves a broken text.
      const std::string before(3000, 'a');
      ASSERT_TRUE(preferences.set("legalAcceptedVersion", before));
      const std::string previous = readText(file);

      bool failed = false;
      {
        const InjectedWriteFaults fault([&](WriteStep step) {
          if (step != failing || failed) return 0;
          failed = true;
          return error;
        });
        EXPECT_FALSE(preferences.set("legalAcceptedVersion", std::string("v2")));
      }
      ASSERT_TRUE(failed) << "the step was never reached";
      EXPECT_EQ(preferences.string("legalAcceptedVersion"), "v2") << "the run lost the value";

      const bool renamed = failing == WriteStep::openFolder || failing == WriteStep::fsyncFolder;
      EXPECT_EQ(entries(folder), std::vector<std::string>{"preferences.json"});
      if (renamed) {
        EXPECT_EQ(nlohmann::json::parse(readText(file)),
                  (nlohmann::json{{"legalAcceptedVersion", "v2"}}));
      } else {
        EXPECT_EQ(readText(file), previous);
      }

      ASSERT_TRUE(preferences.set("legalAcceptedAt", 1767225600.5));
      const Preferences reopened(folder);
      EXPECT_EQ(reopened.string("legalAcceptedVersion"), "v2");
      EXPECT_EQ(reopened.number("legalAcceptedAt"), 1767225600.5);
    }
  }
}

}  // namespace
}  // namespace platform
