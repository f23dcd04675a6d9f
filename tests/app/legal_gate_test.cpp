/*
 * Tests the legal gate. On first launch a sheet whose swipe dismissal is disabled covers Home
 * until the beta notice is acknowledged, and accepting stores the version and a numeric time in
 * one replacement of the preferences file. An older stored version prompts again, and an
 * acceptance that cannot be stored closes the gate for the run with one alert. Each test launches
 * the root on its own temporary folder through a TestDriver, which taps, dismisses and reads the
 * layer tree. Preferences opened on the same folder show what was stored. The write-fault hook and
 * FileSizeLimit surround only the tap they test.
 */
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app_test_support.h"
#include "legal/legal_pack.h"
#include "platform/preferences_file.h"
#include "platform/wall_clock.h"

namespace orvix {
namespace {

using testing::hasLayer;
using testing::launchedRoot;
using testing::TemporaryFolder;
using ui::Layer;

// Checks a first launch with nothing stored: the gate is the top layer, large detent only, with no
// close control.
TEST(LegalGate, FirstLaunchShowsTheRequiredSheetThatOnlyAcceptingEnds) {
  TemporaryFolder folder;
  ui::TestDriver driver(launchedRoot(folder.path()));
  const ui::TreeLayer& top = driver.topLayer();
  ASSERT_EQ(top.kind, Layer::Kind::sheet);
  EXPECT_TRUE(top.interactiveDismissDisabled);
  EXPECT_EQ(top.detents, std::vector<ui::SheetDetent>{ui::SheetDetent::large});
  EXPECT_TRUE(driver.find("Acknowledge beta notice"));
  EXPECT_FALSE(driver.find("xmark")) << "no close icon before acceptance";
  EXPECT_FALSE(driver.find("Close"));

  // dismiss() reports false when the swipe is refused, and the sheet must still be on top.
  EXPECT_FALSE(driver.dismiss()) << "swipe refused";
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  // Header and screen are still there beneath, unchanged.
  EXPECT_FALSE(driver.findInLayer(Layer::Kind::content, "Connect").empty());
  EXPECT_FALSE(driver.findInLayer(Layer::Kind::content, "Home").empty());

  // Opening a legal page leaves the gate in place.
  ASSERT_TRUE(driver.tap("Terms"));
  // A tapped link is recorded in openedURLs, and back() is the latest one.
  EXPECT_EQ(driver.services().openedURLs.back(), termsURL());
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  EXPECT_FALSE(driver.find("xmark"));
}

TEST(LegalGate, AcceptingStoresBothKeysWithTheirTypesAndClosesForGood) {
  TemporaryFolder folder;
  {
    ui::TestDriver driver(launchedRoot(folder.path()));
    // Taken before the tap, so a stored time that was read from the clock at acceptance is at
    // least this, less one second of slack.
    const double before = platform::secondsSince1970();
    ASSERT_TRUE(driver.tap("Acknowledge beta notice"));
    EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
    const platform::Preferences stored(folder.path());
    EXPECT_EQ(stored.string(legalAcceptedVersionKey), std::string(legalVersion));
    ASSERT_TRUE(stored.number(legalAcceptedAtKey));
    EXPECT_GE(*stored.number(legalAcceptedAtKey), before - 1);
    EXPECT_FALSE(stored.string(legalAcceptedAtKey)) << "the time is a number, not a string";
  }
  // The first driver's scope has ended, so this launch reads only what was written to the folder.
  ui::TestDriver relaunched(launchedRoot(folder.path()));
  EXPECT_FALSE(hasLayer(relaunched, Layer::Kind::sheet));
}

TEST(LegalGate, AnOlderAcceptedVersionPromptsAgainAndAcceptingOverwritesBothKeys) {
  TemporaryFolder folder;
  {
    platform::Preferences old(folder.path());
    // A version string other than legalVersion, and a time of 1.5 that any fresh clock reading
    // exceeds, so both checks below prove the keys were overwritten.
    old.set(legalAcceptedVersionKey, std::string("za-counsel-draft-2025-01-01"));
    old.set(legalAcceptedAtKey, 1.5);
  }
  ui::TestDriver driver(launchedRoot(folder.path()));
  ASSERT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
  ASSERT_TRUE(driver.tap("Acknowledge beta notice"));
  const platform::Preferences stored(folder.path());
  EXPECT_EQ(stored.string(legalAcceptedVersionKey), std::string(legalVersion));
  // value_or(0) makes a missing time fail the comparison instead of dereferencing an empty
  // optional.
  EXPECT_GT(stored.number(legalAcceptedAtKey).value_or(0), 1.5);
}

TEST(LegalGate, AfterAcceptanceTheHeaderOpensAClosableSheetThatStoresNothing) {
  TemporaryFolder folder;
  ui::TestDriver driver(launchedRoot(folder.path()));
  ASSERT_TRUE(driver.tap("Acknowledge beta notice"));
  // Recorded once; reopening the reference sheet and closing it three ways must leave this value
  // unchanged.
  const double acceptedAt = *platform::Preferences(folder.path()).number(legalAcceptedAtKey);

  // After acceptance the header's info button opens a sheet that can be swiped away and has no
  // acknowledge button.
  auto reopen = [&] {
    ASSERT_TRUE(driver.tap("info.circle.fill"));
    ASSERT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
    EXPECT_FALSE(driver.topLayer().interactiveDismissDisabled);
    EXPECT_FALSE(driver.find("Acknowledge beta notice"));
  };
  reopen();
  ASSERT_TRUE(driver.tap("xmark"));
  EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
  reopen();
  ASSERT_TRUE(driver.tap("Close"));
  EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
  reopen();
  EXPECT_TRUE(driver.dismiss());
  EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet));
  EXPECT_EQ(*platform::Preferences(folder.path()).number(legalAcceptedAtKey), acceptedAt);
}

TEST(LegalGate, AcceptingStoresBothKeysWithOneReplacementOfTheFile) {
  TemporaryFolder folder;
  ui::TestDriver driver(launchedRoot(folder.path()));
  // Every step of every write of the file, counted; one write is one fsync of the file and one
  // of its folder, so a crash can never store one key without the other.
  std::map<platform::preferences_file::WriteStep, int> steps;
  // The hook counts each write step and returns 0, which lets the step proceed.
  platform::preferences_file::injectWriteFaults(
      [&steps](platform::preferences_file::WriteStep step) {
        ++steps[step];
        return 0;
      });
  const bool tapped = driver.tap("Acknowledge beta notice");
  // The hook is removed before any assertion can return early, so it never outlives this test.
  platform::preferences_file::injectWriteFaults({});
  ASSERT_TRUE(tapped);

  using Step = platform::preferences_file::WriteStep;
  // One of each step means both keys went into a single temporary file that was synced, renamed
  // over the old one, and had its folder synced.
  EXPECT_EQ(steps[Step::createTemporary], 1);
  EXPECT_EQ(steps[Step::fsync], 1);
  EXPECT_EQ(steps[Step::rename], 1);
  EXPECT_EQ(steps[Step::fsyncFolder], 1);
  const platform::Preferences stored(folder.path());
  EXPECT_EQ(stored.string(legalAcceptedVersionKey), std::string(legalVersion));
  EXPECT_TRUE(stored.number(legalAcceptedAtKey));
}

// Reads the whole file in binary, so comparisons against it are byte for byte.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Limits the size of any file this process writes for one scope, as a full disk would: writes
// past the limit fail with EFBIG instead of raising SIGXFSZ. Root cannot write past it either.
class FileSizeLimit {
 public:
  // SIGXFSZ is ignored first so an oversized write fails with EFBIG instead of killing the test.
  // Only the soft limit is lowered; the hard limit is kept so the destructor can raise it back.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{bytes, previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // Restores the old limit and then the old handler, undoing the constructor in reverse order.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  // The limit in force before this scope, restored on destruction.
  rlimit previous_{};
  sighandler_t previousHandler_ = SIG_DFL;
};

// One way of making the preferences unstorable, run by the storage-failure test below.
struct StorageFailure {
  std::string name;
  // Prepares the store's folder, returns the folder to open the store in.
  std::function<std::filesystem::path(const std::filesystem::path& root)> prepare;
  // The file's limit while accepting (0: none).
  rlim_t fileSizeLimit = 0;
};

// Accepting where the acceptance cannot be stored: the gate closes for this run, the user is told
// once that it was not saved, whatever else the file held is still there, and the next launch asks
// again.
TEST(LegalGate, AnAcceptanceThatCannotBeStoredHoldsForTheRunAndSaysSoOnce) {
  namespace fs = std::filesystem;
  // An older acceptance plus an unrelated key. After a failed acceptance the file must still hold
  // exactly these bytes.
  const std::string otherSettings =
      R"({"legalAcceptedAt":1.5,"legalAcceptedVersion":"za-counsel-draft-2025-01-01",)"
      R"("other":"kept"})";
  // Three failures: the file's path is a folder, the folder's path is a file, and a write limit no
  // larger than the existing file.
  const StorageFailure failures[] = {
      {"a folder in place of the file",
       [](const fs::path& root) {
         // A folder at the file's path, so no file can be written or renamed into place there.
         fs::create_directories(root / "orvix" / "preferences.json");
         return root / "orvix";
       }},
      {"a file in place of the folder",
       [](const fs::path& root) {
         // A plain file where the store's folder should be, so nothing can be created under it.
         std::ofstream(root / "orvix") << "not a folder";
         return root / "orvix";
       }},
      {"a full disk",
       [&](const fs::path& root) {
         fs::create_directories(root / "orvix");
         // The existing file holds otherSettings. The new content carries the current version and
         // time, so it is longer and exceeds a limit of otherSettings.size() bytes.
         std::ofstream(root / "orvix" / "preferences.json") << otherSettings;
         return root / "orvix";
       },
       // Room for less than the new file, which is longer than the old one.
       otherSettings.size()},
  };
  for (const StorageFailure& failure : failures) {
    SCOPED_TRACE(failure.name);
    TemporaryFolder temporary;
    const fs::path folder = failure.prepare(temporary.path());
    const fs::path file = folder / "preferences.json";
    // Only the full-disk case starts with a regular file to preserve; the other two must end
    // without one.
    const bool hadFile = fs::is_regular_file(file);
    const std::string before = hadFile ? fileText(file) : "";
    {
      ui::TestDriver driver(launchedRoot(folder));
      ASSERT_EQ(driver.topLayer().kind, Layer::Kind::sheet);
      {
        // The limit lives only around the tap, so launching, reading the file back and relaunching
        // are not limited.
        std::optional<FileSizeLimit> limit;
        if (failure.fileSizeLimit > 0) limit.emplace(failure.fileSizeLimit);
        ASSERT_TRUE(driver.tap("Acknowledge beta notice"));
      }
      EXPECT_FALSE(hasLayer(driver, Layer::Kind::sheet)) << "the gate stays closed for the run";
      // The failure is reported as one alert whose wording is fixed here word for word.
      ASSERT_EQ(driver.topLayer().kind, Layer::Kind::alert);
      EXPECT_EQ(driver.topLayer().alert.title, "Couldn't save your acceptance");
      EXPECT_EQ(driver.topLayer().alert.message,
                "You can keep using Orvix for now, but your acceptance couldn't be stored on "
                "this device. You'll be asked to accept again the next time you open the app.");
      ASSERT_TRUE(driver.tap("OK"));
      // After OK the content layer is on top again, so no second alert follows.
      EXPECT_EQ(driver.topLayer().kind, Layer::Kind::content);

      // Accepted for the run: the header's sheet is the closable reference, and closing it says
      // nothing more.
      ASSERT_TRUE(driver.tap("info.circle.fill"));
      EXPECT_FALSE(driver.find("Acknowledge beta notice"));
      ASSERT_TRUE(driver.tap("Close"));
      EXPECT_EQ(driver.topLayer().kind, Layer::Kind::content);
    }
    if (hadFile) {
      // A failed write must not have replaced or truncated what was there.
      EXPECT_EQ(fileText(file), before) << "the stored settings were lost";
    } else {
      EXPECT_FALSE(fs::is_regular_file(file));
    }
    // Nothing was stored, so a new launch shows the gate again.
    ui::TestDriver relaunched(launchedRoot(folder));
    EXPECT_EQ(relaunched.topLayer().kind, Layer::Kind::sheet) << "the next launch asks again";
    EXPECT_TRUE(relaunched.find("Acknowledge beta notice"));
  }
}

// The counterpart of the failure test: a successful store leaves content on top with no alert.
TEST(LegalGate, AStoredAcceptanceSaysNothing) {
  TemporaryFolder folder;
  ui::TestDriver driver(launchedRoot(folder.path()));
  ASSERT_TRUE(driver.tap("Acknowledge beta notice"));
  EXPECT_EQ(driver.topLayer().kind, Layer::Kind::content);
  EXPECT_FALSE(hasLayer(driver, Layer::Kind::alert));
}

// Checks the gate's version line, that its eight links run top to bottom in this order, and that
// their link nodes carry these URLs in the same order.
TEST(LegalSheetContent, ShowsTheVersionLineNoticesAndLinksInOrder) {
  TemporaryFolder folder;
  ui::TestDriver driver(launchedRoot(folder.path()));
  EXPECT_TRUE(driver.find("Version za-counsel-draft-2026-07-14"));
  const char* titles[] = {"Terms",        "Privacy", "Risk disclosure", "Fee disclosure",
                          "Availability", "Support", "Security",        "Audit status"};
  // Starts below any frame, so a first link at y 0 still passes the strictly-greater check.
  double lastY = -1;
  for (const char* title : titles) {
    const auto link = driver.find(title);
    ASSERT_TRUE(link) << title;
    EXPECT_GT(link->frame.y(), lastY) << title;
    lastY = link->frame.y();
  }
  std::vector<std::string> urls;
  for (const ui::TreeNode& node : driver.topLayer().nodes) {
    // Only nodes of kind "link" are collected, and each is expected to carry a url.
    if (node.kind == "link") urls.push_back(*node.url);
  }
  EXPECT_EQ(urls,
            (std::vector<std::string>{termsURL(), privacyURL(), riskURL(), feesURL(),
                                      availabilityURL(), supportURL(), securityURL(), auditURL()}));
}

}  // namespace
}  // namespace orvix
