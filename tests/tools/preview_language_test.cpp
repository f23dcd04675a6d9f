// Runs the built orvix-preview in a chosen language, as `LANGUAGE=de orvix-preview` runs for a
// person whose session sets no locale, and reads the texts of the tree it writes: the interface
// speaks the language from the build tree's own catalogue, the legal pack's wording stays as
// approved, and the longer German texts are cut nowhere the English ones are not.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_reading.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The written tree of one run in `language` ("" names none), with `appArguments` after "--".
json treeInLanguage(const std::string& language, std::vector<std::string> options,
                    const std::vector<std::string>& appArguments = {}) {
  const orvix::testing::TemporaryFolder folder;
  std::set<std::string> removed = orvix::testing::displayVariables();
  // Only LANGUAGE chooses: whatever locale the developer's session has is left out.
  removed.insert({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "TMPDIR"});
  std::map<std::string, std::string> added{{"TMPDIR", folder.path().string()}};
  if (!language.empty()) added.emplace("LANGUAGE", language);
  const fs::path tree = folder.path() / "tree.json";
  options.insert(options.end(), {"--tree", tree.string()});
  if (!appArguments.empty()) {
    options.push_back("--");
    options.insert(options.end(), appArguments.begin(), appArguments.end());
  }
  const orvix::testing::ProgramRun run =
      orvix::testing::runProgram(orvix::testing::previewBinary, options, removed, added);
  EXPECT_EQ(run.status, 0) << run.err;
  if (!fs::exists(tree)) return json::object();
  return json::parse(orvix::testing::readFile(tree));
}

std::vector<std::string> textsOf(const json& tree) {
  std::vector<std::string> texts;
  if (!tree.contains("layers")) return texts;
  for (const json& layer : tree.at("layers")) {
    for (const json& node : layer.at("nodes")) {
      if (node.contains("text")) texts.push_back(node.at("text").get<std::string>());
    }
  }
  return texts;
}

bool listsText(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<std::string> cutTexts(const json& tree) {
  std::vector<std::string> cut;
  if (!tree.contains("layers")) return cut;
  for (const json& layer : tree.at("layers")) {
    for (const json& node : layer.at("nodes")) {
      if (node.value("truncated", false)) cut.push_back(node.value("text", ""));
    }
  }
  return cut;
}

constexpr const char* acceptGerman = "tap:Beta-Hinweis best\u00E4tigen";
constexpr const char* acceptEnglish = "tap:Acknowledge beta notice";

TEST(PreviewLanguage, GermanGateTranslatesItsFrameAndKeepsTheLegalWordingAsApproved) {
  const std::vector<std::string> texts = textsOf(treeInLanguage("de", {}));
  EXPECT_TRUE(listsText(texts, "Rechtliches und Risiken"));
  EXPECT_TRUE(listsText(texts, "Beta-Hinweis best\u00E4tigen"));
  EXPECT_TRUE(listsText(texts, "Version za-counsel-draft-2026-07-14")) << "the version as written";
  EXPECT_FALSE(listsText(texts, "Legal and risk"));
  // The legal pack is shown in English in every language.
  EXPECT_TRUE(listsText(texts, "Counsel-review draft"));
  EXPECT_TRUE(listsText(texts, "Risk summary"));
}

TEST(PreviewLanguage, GermanMarketsReadsFromTheTree) {
  const std::vector<std::string> texts =
      textsOf(treeInLanguage("de", {"--step", acceptGerman}, {"-orvixDestination", "Markets"}));
  for (const char* german : {"M\u00E4rkte", "Start", "Geld", "Karte", "Aktivit\u00E4t",
                             "Bereitstellen", "Leihen", "BDAG-Einlagenmarkt", "BDAG-Position",
                             "Gew\u00E4hlt: Bereitstellen", "APY Offen", "Zur\u00FCckzahlen"}) {
    EXPECT_TRUE(listsText(texts, german)) << german;
  }
  EXPECT_FALSE(listsText(texts, "Markets"));
  // Tickers and figures keep their given form.
  EXPECT_TRUE(listsText(texts, "BDAG"));
  EXPECT_TRUE(listsText(texts, "--"));
}

TEST(PreviewLanguage, WithoutACatalogueForTheLanguageTheInterfaceIsEnglish) {
  for (const char* language : {"", "fr", "C"}) {
    const std::vector<std::string> texts = textsOf(
        treeInLanguage(language, {"--step", acceptEnglish}, {"-orvixDestination", "Markets"}));
    EXPECT_TRUE(listsText(texts, "Markets")) << "LANGUAGE=" << language;
    EXPECT_TRUE(listsText(texts, "Supply intent selected")) << "LANGUAGE=" << language;
  }
}

// One view of the app: its legal gate, its wallet sheet, or one of its seven screens.
struct Page {
  std::string name;
  std::vector<std::string> germanSteps;
  std::vector<std::string> englishSteps;
  std::vector<std::string> appArguments;
};

std::vector<Page> everyPage() {
  std::vector<Page> pages{{"legal gate", {}, {}, {}},
                          {"wallet sheet",
                           {"--step", acceptGerman, "--step", "tap:Verbinden"},
                           {"--step", acceptEnglish, "--step", "tap:Connect"},
                           {}}};
  for (const char* destination :
       {"Home", "Markets", "Money", "Card", "Activity", "Staking", "Rewards"}) {
    pages.push_back({destination,
                     {"--step", acceptGerman},
                     {"--step", acceptEnglish},
                     {"-orvixDestination", destination}});
  }
  return pages;
}

// German runs longer than English: on every page, at the design size and a small phone's, it may
// cut no text that English shows whole.
TEST(PreviewLanguage, GermanCutsNoTextThatEnglishShowsWhole) {
  for (const char* size : {"390x844", "360x720"}) {
    for (const Page& page : everyPage()) {
      std::vector<std::string> german = page.germanSteps;
      std::vector<std::string> english = page.englishSteps;
      german.insert(german.begin(), {"--size", size});
      english.insert(english.begin(), {"--size", size});
      const std::vector<std::string> germanCut =
          cutTexts(treeInLanguage("de", german, page.appArguments));
      const std::vector<std::string> englishCut =
          cutTexts(treeInLanguage("", english, page.appArguments));
      EXPECT_LE(germanCut.size(), englishCut.size())
          << page.name << " at " << size << ": German cuts " << ::testing::PrintToString(germanCut)
          << ", English " << ::testing::PrintToString(englishCut);
    }
  }
}

// The quoted string of a catalogue line (`msgid "..."` or a continuation `"..."`), unescaped.
std::string quotedText(const std::string& line) {
  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  std::string text;
  if (open == std::string::npos || close <= open) return text;
  for (size_t i = open + 1; i < close; ++i) {
    if (line[i] == '\\' && i + 1 < close) {
      ++i;
      text += line[i] == 'n' ? '\n' : line[i];
    } else {
      text += line[i];
    }
  }
  return text;
}

// The translations of a catalogue source (po file) that differ from their original.
std::map<std::string, std::string> changedTranslations(const fs::path& po) {
  std::map<std::string, std::string> changed;
  std::string original;
  std::string translation;
  std::string* reading = nullptr;
  const auto finish = [&] {
    if (!original.empty() && !translation.empty() && translation != original) {
      changed.emplace(original, translation);
    }
    original.clear();
    translation.clear();
    reading = nullptr;
  };
  std::istringstream lines(orvix::testing::readFile(po));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("msgid ", 0) == 0) {
      finish();
      original = quotedText(line);
      reading = &original;
    } else if (line.rfind("msgstr ", 0) == 0) {
      translation = quotedText(line);
      reading = &translation;
    } else if (line.rfind('"', 0) == 0 && reading != nullptr) {
      *reading += quotedText(line);
    } else if (line.empty()) {
      finish();
    }
  }
  finish();
  return changed;
}

// A text marked in one place and shown unmarked in another still reads in English in German:
// no page shows a text the German catalogue translates.
TEST(PreviewLanguage, GermanPagesShowNoTextTheCatalogueTranslates) {
  const std::map<std::string, std::string> german =
      changedTranslations(fs::path(ORVIX_TEST_DATA) / "../../po/de.po");
  ASSERT_GT(german.size(), 100u) << "the German catalogue";
  ASSERT_EQ(german.at("Markets"), "M\u00E4rkte");
  for (const Page& page : everyPage()) {
    for (const std::string& text :
         textsOf(treeInLanguage("de", page.germanSteps, page.appArguments))) {
      const auto found = german.find(text);
      EXPECT_TRUE(found == german.end()) << page.name << " shows \"" << text << "\", which reads \""
                                         << found->second << "\" in German";
    }
  }
}

}  // namespace
