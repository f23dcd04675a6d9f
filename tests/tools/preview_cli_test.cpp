// Runs the built orvix-preview binary as a developer would, without a display, and checks what it
// writes and how it exits.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <cmath>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_reading.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using orvix::testing::previewBinary;

using orvix::testing::pngSize;
using orvix::testing::readFile;

// A fresh folder for one test, removed with its contents afterwards.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "orvix-preview-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

using PreviewRun = orvix::testing::ProgramRun;

// Runs orvix-preview with `arguments`, no shell involved. The child gets this process's
// environment without any display (so a preview that needed one would fail), a temporary folder
// of its own (the preferences folders it makes are left behind by design), plus `extra`.
PreviewRun runPreview(const std::vector<std::string>& arguments,
                      std::map<std::string, std::string> extra = {},
                      const orvix::testing::ResourceLimits& limits = {}) {
  const Scratch temporary;
  std::set<std::string> removed = orvix::testing::displayVariables();
  // The steps name English texts: the developer's own language stays out.
  removed.insert({"TMPDIR", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"});
  extra.try_emplace("TMPDIR", temporary.path().string());
  return orvix::testing::runProgram(previewBinary, arguments, removed, extra, limits);
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

json readTree(const fs::path& file) {
  return json::parse(readFile(file));
}

const json& contentLayer(const json& tree) {
  return tree.at("layers").at(0);
}

std::vector<json> nodesWhere(const json& layer, const std::string& key, const std::string& value) {
  std::vector<json> found;
  for (const json& node : layer.at("nodes")) {
    if (node.contains(key) && node.at(key) == value) found.push_back(node);
  }
  return found;
}

// The tree of the root as it starts, at the default size.
json startingTree(const Scratch& scratch) {
  const PreviewRun run = runPreview({"--tree", scratch / "start.json"});
  if (run.status != 0) throw std::runtime_error("preview failed: " + run.err);
  return readTree(scratch / "start.json");
}

class PreviewCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(previewBinary)) GTEST_FAIL() << "build orvix-preview first: " << previewBinary;
  }
  Scratch scratch_;
};

TEST_F(PreviewCli, BadOptionsExitWithTwoAndShowTheUsage) {
  const fs::path notAFolder = scratch_ / "plain-file";
  std::ofstream(notAFolder) << "x";
  const std::vector<std::vector<std::string>> cases = {
      {"--size", "wide"},
      {"--size"},
      {"--size", "0x844"},
      {"--size", "390x844x2"},
      {"--scale", "-1"},
      {"--scale", "nan"},
      {"--size", "390x844", "--scale", "40"},  // beyond the largest image side
      // Each value within its own bounds, whatever the image they make.
      {"--size", "1.7e308x1.7e308", "--scale", "1e-308"},
      {"--size", "32768x100", "--scale", "0.5"},
      {"--size", "100x32768", "--scale", "0.5"},
      {"--size", "0.5x844"},
      {"--size", "99x844"},
      {"--size", "390x99.5"},
      {"--size", "390x5"},
      {"--size", "infx844"},
      {"--size", "390x1e400"},
      {"--scale", "1e-308"},
      {"--scale", "0.09"},
      {"--scale", "10.01"},
      {"--scale", "inf"},
      {"--step", "jump"},
      {"--step", "tap:"},
      {"--step", "tap:Save#0"},
      {"--step", "type:no equals sign"},
      {"--step", "type:=text"},
      {"--step", "key:"},
      {"--step", "key:NoSuchKey"},
      {"--step", "key:Shift+"},
      {"--step", "wait:"},
      {"--step", "wait:-5"},
      {"--step", "wait:12ms"},
      {"--step", "wait:60001"},
      {"--animate=yes"},
      {"--png"},
      {"--bogus"},
      {"stray"},
      {"--prefs", notAFolder.string()},
      {"--appearance"},
      {"--appearance", "Light"},
      {"--appearance", "blue"},
      {"--text-scale"},
      {"--text-scale", "large"},
      {"--text-scale", "0.4"},
      {"--text-scale", "3.5"},
      {"--text-scale", "nan"},
  };
  for (const auto& arguments : cases) {
    const std::string label = testing::PrintToString(arguments);
    const PreviewRun run = runPreview(arguments);
    EXPECT_EQ(run.status, 2) << label << "\n" << run.err;
    EXPECT_NE(run.err.find("usage: orvix-preview"), std::string::npos) << label;
  }
}

TEST_F(PreviewCli, HelpPrintsTheUsageAndSucceeds) {
  const PreviewRun run = runPreview({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("usage: orvix-preview"), std::string::npos);
  EXPECT_NE(run.out.find("--step STEP"), std::string::npos);
}

TEST_F(PreviewCli, WritesTheFrameAndTheTreeAtTheGivenSizeAndScale) {
  const struct {
    std::vector<std::string> options;
    double width, height, scale;
    uint32_t pixelWidth, pixelHeight;
  } cases[] = {
      {{}, 390, 844, 3, 1170, 2532},
      {{"--size", "320x568", "--scale", "2"}, 320, 568, 2, 640, 1136},
      {{"--size=400x700", "--scale=1.5"}, 400, 700, 1.5, 600, 1050},
  };
  for (const auto& c : cases) {
    const std::string label = testing::PrintToString(c.options);
    std::vector<std::string> arguments = c.options;
    for (const std::string& option : {std::string("--png"), std::string("--tree")}) {
      arguments.push_back(option);
      arguments.push_back(scratch_ / (option == "--png" ? "frame.png" : "tree.json"));
    }
    const PreviewRun run = runPreview(arguments);
    ASSERT_EQ(run.status, 0) << label << "\n" << run.err;

    const auto size = pngSize(scratch_ / "frame.png");
    ASSERT_TRUE(size) << label;
    EXPECT_EQ((*size)[0], c.pixelWidth) << label;
    EXPECT_EQ((*size)[1], c.pixelHeight) << label;

    const json tree = readTree(scratch_ / "tree.json");
    EXPECT_EQ(tree.at("size"), json::array({c.width, c.height})) << label;
    EXPECT_EQ(tree.at("scale").get<double>(), c.scale) << label;
    EXPECT_TRUE(tree.at("colorScheme") == "light" || tree.at("colorScheme") == "dark") << label;
    ASSERT_FALSE(tree.at("layers").empty()) << label;
    EXPECT_EQ(contentLayer(tree).at("kind"), "content") << label;
  }
}

// The bounds themselves are sizes and scales like any other.
TEST_F(PreviewCli, SizesAndScalesAtTheirBoundsAreAccepted) {
  const struct {
    std::vector<std::string> options;
    double width, height, scale;
  } cases[] = {
      {{"--size", "100x100", "--scale", "0.1"}, 100, 100, 0.1},
      {{"--size", "32767x100", "--scale", "1"}, 32767, 100, 1},
      {{"--size", "100x32767", "--scale", "0.1"}, 100, 32767, 0.1},
      {{"--size", "100x100", "--scale", "10"}, 100, 100, 10},
  };
  for (const auto& c : cases) {
    const std::string label = testing::PrintToString(c.options);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--tree", scratch_ / "tree.json"});
    const PreviewRun run = runPreview(arguments);
    ASSERT_EQ(run.status, 0) << label << "\n" << run.err;
    const json tree = readTree(scratch_ / "tree.json");
    EXPECT_EQ(tree.at("size"), json::array({c.width, c.height})) << label;
    EXPECT_EQ(tree.at("scale").get<double>(), c.scale) << label;
  }
}

// A write that fails part-way (here at the file size limit, as on a full disk) leaves the files
// that were there exactly as they were, and nothing of the new ones beside them; once writing
// works again, both are replaced whole, keeping the permissions they had.
TEST_F(PreviewCli, AFailedWriteLeavesTheOldFilesWhole) {
  const fs::path frame = scratch_ / "frame.png";
  const fs::path tree = scratch_ / "tree.json";
  const std::string oldFrame = "the frame of an earlier run";
  const std::string oldTree = R"({"an":"earlier tree"})";
  std::ofstream(frame, std::ios::binary) << oldFrame;
  std::ofstream(tree, std::ios::binary) << oldTree;
  fs::permissions(frame, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::vector<std::string> arguments{"--png", frame, "--tree", tree};
  constexpr rlim_t limit = 4096;  // far smaller than either file

  const PreviewRun failed = runPreview(arguments, {}, {.fileSizeBytes = limit});

  EXPECT_EQ(failed.status, 1) << failed.err;
  EXPECT_NE(failed.err.find("cannot write the frame"), std::string::npos) << failed.err;
  EXPECT_NE(failed.err.find("cannot write the tree"), std::string::npos) << failed.err;
  EXPECT_EQ(readFile(frame), oldFrame);
  EXPECT_EQ(readFile(tree), oldTree);
  EXPECT_EQ(namesIn(scratch_.path()), (std::set<std::string>{"frame.png", "tree.json"}));

  const PreviewRun written = runPreview(arguments);

  ASSERT_EQ(written.status, 0) << written.err;
  EXPECT_GT(fs::file_size(frame), limit);
  EXPECT_GT(fs::file_size(tree), limit);
  EXPECT_TRUE(pngSize(frame));
  EXPECT_TRUE(readTree(tree).at("layers").is_array());
  EXPECT_EQ(fs::status(frame).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(namesIn(scratch_.path()), (std::set<std::string>{"frame.png", "tree.json"}));
}

// A new file gets the permissions that any newly created file gets.
TEST_F(PreviewCli, ANewFileGetsTheUsualPermissions) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const fs::path tree = scratch_ / "tree.json";

  const PreviewRun run = runPreview({"--tree", tree});

  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(static_cast<mode_t>(fs::status(tree).permissions()), 0666 & ~mask);
}

TEST_F(PreviewCli, EveryNodeHasAKindAFrameAndColoursAsHex) {
  const json tree = startingTree(scratch_);
  const std::regex hex("#[0-9a-f]{8}");
  size_t nodes = 0;
  for (const json& layer : tree.at("layers")) {
    for (const json& node : layer.at("nodes")) {
      ++nodes;
      ASSERT_TRUE(node.at("kind").is_string()) << node;
      ASSERT_EQ(node.at("frame").size(), 4u) << node;
      for (const json& number : node.at("frame")) ASSERT_TRUE(number.is_number()) << node;
      if (node.contains("color")) {
        EXPECT_TRUE(std::regex_match(node.at("color").get<std::string>(), hex)) << node;
      }
    }
  }
  EXPECT_GT(nodes, 0u) << "the root shows something";
}

TEST_F(PreviewCli, AFailedStepExitsWithOneNamesTheStepAndStillWritesTheTree) {
  const json start = startingTree(scratch_);
  const std::vector<json> texts = nodesWhere(contentLayer(start), "kind", "text");
  ASSERT_FALSE(texts.empty());
  const std::string text = texts.front().at("text");
  const size_t matches = nodesWhere(contentLayer(start), "text", text).size();

  const struct {
    std::vector<std::string> steps;
    std::string named;
  } cases[] = {
      {{"settle", "tap:no element reads this"}, "step 2 (tap:no element reads this)"},
      {{"tap:" + text + "#" + std::to_string(matches + 1)}, "step 1 (tap:" + text + "#"},
      {{"type:no field has this placeholder=x"}, "step 1 (type:no field has this placeholder="},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"--tree", scratch_ / "after.json"};
    for (const std::string& step : c.steps) arguments.insert(arguments.end(), {"--step", step});
    fs::remove(scratch_ / "after.json");
    const PreviewRun run = runPreview(arguments);
    EXPECT_EQ(run.status, 1) << c.named << "\n" << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_TRUE(fs::exists(scratch_ / "after.json")) << c.named;
  }
}

TEST_F(PreviewCli, TapsTheLastTextAfterScrollingItIntoViewAndSettles) {
  const json start = startingTree(scratch_);
  const json& top = start.at("layers").back();
  const std::vector<json> texts = nodesWhere(top, "kind", "text");
  ASSERT_FALSE(texts.empty());
  const std::string last = texts.back().at("text");
  const size_t matches = nodesWhere(top, "text", last).size();
  const PreviewRun run =
      runPreview({"--step", "tap:" + last + "#" + std::to_string(matches), "--step", "settle"});
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(PreviewCli, TypingIntoAFieldThatIsNotThereFailsTheStep) {
  const PreviewRun run = runPreview({"--step", "type:No such field=text"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("step 1"), std::string::npos) << run.err;
}

TEST_F(PreviewCli, AMissingPrefsFolderIsANewTemporaryOneThatIsKept) {
  const PreviewRun made = runPreview({}, {{"TMPDIR", scratch_.path().string()}});
  ASSERT_EQ(made.status, 0) << made.err;
  std::vector<fs::path> created;
  for (const auto& entry : fs::directory_iterator(scratch_.path())) {
    if (entry.path().filename().string().starts_with("orvix-preview-")) {
      created.push_back(entry.path());
    }
  }
  ASSERT_EQ(created.size(), 1u) << "one new folder per run, left in place";
  EXPECT_TRUE(fs::is_directory(created.front()));

  const fs::path prefs = scratch_ / "prefs";
  fs::create_directory(prefs);
  const Scratch elsewhere;
  const PreviewRun given =
      runPreview({"--prefs", prefs.string()}, {{"TMPDIR", elsewhere.path().string()}});
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "--prefs given: no temporary folder";
}

// The app's root as the preview runs it: a fresh preferences folder starts at the legal gate.
class PreviewAppRoot : public PreviewCli {
 protected:
  json treeAfter(const std::vector<std::string>& steps, int expectedStatus = 0,
                 const std::vector<std::string>& more = {},
                 std::map<std::string, std::string> environment = {}) {
    std::vector<std::string> arguments{"--tree", scratch_ / "after.json"};
    for (const std::string& step : steps) arguments.insert(arguments.end(), {"--step", step});
    arguments.insert(arguments.end(), more.begin(), more.end());
    const PreviewRun run = runPreview(arguments, std::move(environment));
    EXPECT_EQ(run.status, expectedStatus) << run.err;
    lastError_ = run.err;
    return readTree(scratch_ / "after.json");
  }

  static bool shows(const json& layer, const std::string& text) {
    return !nodesWhere(layer, "text", text).empty();
  }

  std::string lastError_;
};

TEST_F(PreviewAppRoot, StartsAtTheLockedLegalGateThatOnlyAcceptingLeaves) {
  const json gate = treeAfter({"dismiss"}, 1);
  EXPECT_EQ(gate.at("layers").back().at("kind"), "sheet");
  EXPECT_EQ(gate.at("layers").back().at("interactiveDismissDisabled"), true);
  EXPECT_NE(lastError_.find("step 1 (dismiss)"), std::string::npos) << lastError_;
  treeAfter({"tap:Connect"}, 1);
  EXPECT_NE(lastError_.find("top layer (sheet)"), std::string::npos) << lastError_;

  // The button sits below the fold of the sheet: tapping scrolls it into view first.
  const json accepted = treeAfter({"tap:Acknowledge beta notice"});
  EXPECT_EQ(accepted.at("layers").size(), 1u);
}

TEST_F(PreviewAppRoot, AcceptanceIsKeptInThePrefsFolderAcrossRuns) {
  const fs::path prefs = scratch_ / "prefs";
  fs::create_directory(prefs);
  treeAfter({"tap:Acknowledge beta notice"}, 0, {"--prefs", prefs.string()});
  const json again = treeAfter({}, 0, {"--prefs", prefs.string()});
  EXPECT_EQ(again.at("layers").size(), 1u) << "no gate on the second run";
  EXPECT_TRUE(fs::exists(prefs / "preferences.json"));
}

// The legal gate covers the appearance switch, so only the option shows it in the light
// appearance; the switch still works from there.
TEST_F(PreviewAppRoot, AppearanceOptionSetsWhereTheRootStarts) {
  const struct {
    std::vector<std::string> options;
    std::string scheme;
  } cases[] = {
      {{}, "dark"}, {{"--appearance", "dark"}, "dark"}, {{"--appearance", "light"}, "light"}};
  for (const auto& c : cases) {
    const json gate = treeAfter({}, 0, c.options);
    EXPECT_EQ(gate.at("colorScheme"), c.scheme) << testing::PrintToString(c.options);
    EXPECT_EQ(gate.at("layers").back().at("interactiveDismissDisabled"), true) << "still the gate";
  }
  const json switched =
      treeAfter({"tap:Acknowledge beta notice", "tap:moon.fill"}, 0, {"--appearance", "light"});
  EXPECT_EQ(switched.at("colorScheme"), "dark");
}

TEST_F(PreviewAppRoot, WalletAndLaunchArgumentsReachTheRoot) {
  const json tree = treeAfter({"tap:Acknowledge beta notice"}, 0,
                              {"--wallet", "0xFEED", "--", "-orvixDestination", "markets"});
  const json& content = contentLayer(tree);
  EXPECT_TRUE(shows(content, "Wallet"));
  EXPECT_FALSE(shows(content, "0xFEED")) << "the address is never shown";
  EXPECT_TRUE(shows(content, "Markets - live API pending")) << "opens on the Markets screen";
}

TEST_F(PreviewAppRoot, DismissClosesTheWalletSheet) {
  const json opened = treeAfter({"tap:Acknowledge beta notice", "tap:Connect"});
  EXPECT_EQ(opened.at("layers").back().at("kind"), "sheet");
  const json closed = treeAfter({"tap:Acknowledge beta notice", "tap:Connect", "dismiss"});
  EXPECT_EQ(closed.at("layers").back().at("kind"), "content");
}

std::vector<json> focusedNodes(const json& layer) {
  std::vector<json> found;
  for (const json& node : layer.at("nodes")) {
    if (node.value("focused", false)) found.push_back(node);
  }
  return found;
}

bool holdsText(const json& layer, const json& control, const std::string& text) {
  const auto frame = control.at("frame");
  for (const json& node : nodesWhere(layer, "text", text)) {
    const double x = node.at("frame")[0], y = node.at("frame")[1];
    if (x >= frame[0] && y >= frame[1] && x < double(frame[0]) + double(frame[2]) &&
        y < double(frame[1]) + double(frame[3])) {
      return true;
    }
  }
  return false;
}

TEST_F(PreviewAppRoot, KeyStepsMoveFocusThroughTheTopLayerAndTheTreeMarksIt) {
  const std::vector<std::string> toConnect = {"tap:Acknowledge beta notice", "key:Tab", "key:Tab",
                                              "key:Tab"};
  const json onConnect = treeAfter(toConnect, 0, {"--", "-orvixDestination", "Money"});
  const std::vector<json> focused = focusedNodes(contentLayer(onConnect));
  ASSERT_EQ(focused.size(), 1u);
  EXPECT_EQ(focused[0].at("kind"), "button");
  EXPECT_TRUE(holdsText(contentLayer(onConnect), focused[0], "Connect"));

  std::vector<std::string> back = toConnect;
  back.insert(back.end(), {"key:Shift+Tab", "key:Shift+Tab"});
  const json onLegal = treeAfter(back);
  const std::vector<json> nowFocused = focusedNodes(contentLayer(onLegal));
  ASSERT_EQ(nowFocused.size(), 1u);
  EXPECT_LT(double(nowFocused[0].at("frame")[0]), double(focused[0].at("frame")[0]))
      << "Shift+Tab went back along the header";

  // Return presses the focused Connect button: the wallet sheet comes up, and Escape closes it.
  std::vector<std::string> press = toConnect;
  press.emplace_back("key:Return");
  EXPECT_EQ(treeAfter(press).at("layers").back().at("kind"), "sheet");
  press.emplace_back("key:Escape");
  EXPECT_EQ(treeAfter(press).at("layers").size(), 1u);
}

TEST_F(PreviewAppRoot, EscapeNeverClosesTheLegalGateAndTabStaysInsideIt) {
  const json gate = treeAfter({"key:Escape", "key:Tab"});
  ASSERT_EQ(gate.at("layers").size(), 2u) << "the gate is still up";
  const json& sheet = gate.at("layers").back();
  EXPECT_EQ(sheet.at("kind"), "sheet");
  EXPECT_EQ(sheet.at("interactiveDismissDisabled"), true);
  EXPECT_EQ(focusedNodes(sheet).size(), 1u) << "Tab focused a control of the gate";
  EXPECT_TRUE(focusedNodes(contentLayer(gate)).empty()) << "nothing beneath it";
}

// The wallet sheet (half the window tall) comes up along the presentation spring: a thousandth of
// its way is left at 0.5 s, (1 + ωt)·e^(−ωt) of it at t.
TEST_F(PreviewAppRoot, AnimateShowsTheWalletSheetPartWayUpAfterAWait) {
  const auto sheetTop = [&](const std::vector<std::string>& steps, bool animate) {
    std::vector<std::string> all{"tap:Acknowledge beta notice", "wait:600", "tap:Connect"};
    all.insert(all.end(), steps.begin(), steps.end());
    const json tree = treeAfter(
        all, 0, animate ? std::vector<std::string>{"--animate"} : std::vector<std::string>{});
    const json& top = tree.at("layers").back();
    EXPECT_EQ(top.at("kind"), "sheet") << lastError_;
    EXPECT_FALSE(top.contains("leaving"));
    return top.at("frame").at(1).get<double>();
  };
  const double omega = 9.233413476451585 / 0.5;
  const double t = 0.12;
  const double left = (1 + omega * t) * std::exp(-omega * t);
  EXPECT_NEAR(sheetTop({"wait:0"}, true), 844, 0.01) << "at first it lies below the window";
  EXPECT_NEAR(sheetTop({"wait:120"}, true), 422 + 422 * left, 0.01);
  EXPECT_NEAR(sheetTop({"wait:60", "wait:60"}, true), 422 + 422 * left, 0.01);
  EXPECT_NEAR(sheetTop({"wait:500"}, true), 422, 0.01);
  EXPECT_NEAR(sheetTop({}, false), 422, 0.01) << "without --animate it is up at once";
}

// With ORVIX_REDUCE_MOTION=1 the wallet sheet does not slide: 100 ms into its 0.2 s cross-fade it
// is already where it rests, half faded in.
TEST_F(PreviewAppRoot, ReduceMotionCrossFadesTheWalletSheetInPlace) {
  const auto sheetAfter = [&](const std::string& wait, const std::string& setting) {
    const json tree =
        treeAfter({"tap:Acknowledge beta notice", "wait:600", "tap:Connect", "wait:" + wait}, 0,
                  {"--animate"}, {{"ORVIX_REDUCE_MOTION", setting}});
    const json& top = tree.at("layers").back();
    EXPECT_EQ(top.at("kind"), "sheet") << lastError_;
    return top;
  };
  const json half = sheetAfter("100", "1");
  EXPECT_NEAR(half.at("frame").at(1).get<double>(), 422, 0.01) << "at rest from the start";
  EXPECT_NEAR(half.at("opacity").get<double>(), 0.5, 1e-6);
  const json done = sheetAfter("200", "1");
  EXPECT_FALSE(done.contains("opacity")) << "fully shown";
  const json sliding = sheetAfter("100", "0");
  EXPECT_GT(sliding.at("frame").at(1).get<double>(), 430) << "without it the sheet slides";
  EXPECT_FALSE(sliding.contains("opacity"));
}

// Typing or pasting can put bytes that are not UTF-8 into a field; the tree still gets written,
// with U+FFFD in their place.
TEST_F(PreviewAppRoot, ATreeWithBytesThatAreNotUtf8IsWrittenWithReplacementCharacters) {
  const json tree = treeAfter({"tap:Acknowledge beta notice",
                               "type:ORVIX amount=12\xff"
                               "5"},
                              0, {"--", "-orvixDestination", "staking"});
  const std::vector<json> fields = nodesWhere(contentLayer(tree), "kind", "field");
  ASSERT_EQ(fields.size(), 1u) << lastError_;
  EXPECT_EQ(fields.front().at("text"), "12\uFFFD5");
}

// The reader's text size: --text-scale, else ORVIX_TEXT_SCALE; the legal gate's title (on the
// sheet over the root) is a text style and grows with it, and the option wins over the environment.
TEST_F(PreviewAppRoot, TextScaleComesFromTheOptionElseTheEnvironment) {
  const auto titleSize = [](const json& tree) {
    const std::vector<json> titles = nodesWhere(tree.at("layers").back(), "text", "Legal and risk");
    if (titles.empty()) throw std::runtime_error("no legal gate title");
    return titles.front().at("font").at("size").get<double>();
  };
  const double designed = titleSize(treeAfter({}));
  const struct {
    std::vector<std::string> options;
    std::map<std::string, std::string> environment;
    double factor;
  } cases[] = {
      {{"--text-scale", "1.5"}, {}, 1.5},
      {{"--text-scale=0.8"}, {}, 0.8},
      {{}, {{"ORVIX_TEXT_SCALE", "2"}}, 2},
      {{}, {{"ORVIX_TEXT_SCALE", "not a number"}}, 1},
      {{"--text-scale", "1.25"}, {{"ORVIX_TEXT_SCALE", "2"}}, 1.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options) + testing::PrintToString(c.environment));
    EXPECT_DOUBLE_EQ(titleSize(treeAfter({}, 0, c.options, c.environment)), designed * c.factor);
  }
}

}  // namespace
