#include <gtest/gtest.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/text/font_configuration.h"
#include "ui/text/pango_text_engine.h"
#include "ui/text/pango_text_layout.h"

namespace ui {
namespace {

constexpr Font scriptFont = Font::system(17);

// The font file each run of a layout is drawn from, with the run's text.
struct FontRun {
  std::string text;
  std::string file;
};

std::vector<FontRun> fontRuns(const TextLayout& layout) {
  const auto* shaped = dynamic_cast<const PangoTextLayout*>(&layout);
  EXPECT_NE(shaped, nullptr);
  std::vector<FontRun> found;
  if (shaped == nullptr) return found;
  for (const TextBlock& block : shaped->blocks()) {
    const char* text = pango_layout_get_text(block.layout.get());
    for (GSList* line = pango_layout_get_lines_readonly(block.layout.get()); line != nullptr;
         line = line->next) {
      for (GSList* r = static_cast<PangoLayoutLine*>(line->data)->runs; r != nullptr; r = r->next) {
        const PangoItem* item = static_cast<PangoGlyphItem*>(r->data)->item;
        FontRun run{std::string(text + item->offset, static_cast<size_t>(item->length)), "?"};
        if (PANGO_IS_FC_FONT(item->analysis.font)) {
          FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(item->analysis.font));
          FcChar8* file = nullptr;
          if (FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch) {
            run.file = reinterpret_cast<const char*>(file);
          }
        }
        found.push_back(std::move(run));
      }
    }
  }
  return found;
}

bool isToolkitFont(const std::string& file) {
  const std::vector<std::string>& files = toolkitFontFiles();
  return std::find(files.begin(), files.end(), file) != files.end();
}

std::string fileName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// The configuration offers the listed faces and nothing else of what the machine has installed
// in their folders or anywhere (Inter's italics and its display cut, the rest of DejaVu, other
// fonts beside the emoji).
TEST(FontConfigurationTest, OffersTheToolkitsFacesAndNoOtherInstalledFont) {
  FcConfig* config = toolkitFontConfiguration();
  ASSERT_NE(config, nullptr) << "the faces scripts/setup installs are missing";
  std::vector<std::string> expected = toolkitFontFiles();
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(fontFilesOf(config), expected);

  // The machine's own configuration knows more than that (at least the faces above and the
  // DejaVu faces that come with fontconfig), which this one leaves out.
  FcConfig* system = FcInitLoadConfigAndFonts();
  ASSERT_NE(system, nullptr);
  const std::vector<std::string> installed = fontFilesOf(system);
  FcConfigDestroy(system);
  EXPECT_GT(installed.size(), expected.size());
}

// Text of every script comes from the toolkit's faces only: Latin, Greek and Cyrillic from Inter,
// Arabic and Hebrew from DejaVu Sans, emoji from Noto Color Emoji, and scripts none of them covers
// (Han, Devanagari, Thai) as boxes in Inter, never from a face the machine happens to have (a
// CJK fallback font would otherwise take the Han characters).
TEST(FontConfigurationTest, EveryScriptIsDrawnFromTheToolkitsFaces) {
  PangoTextEngine engine;
  ASSERT_EQ(engine.resolvedFamily(), "Inter");
  const std::map<std::string, std::string> expected{
      {"Zoë Ωμέγα Привет 2500", "Inter-Regular.otf"},
      {"عربي", "DejaVuSans.ttf"},
      {"שלום", "DejaVuSans.ttf"},
      {"\U0001F4B8\U0001F44D\U0001F3FD", "NotoColorEmoji.ttf"},
      {"漢字かな", "Inter-Regular.otf"},
      {"हिन्दी", "Inter-Regular.otf"},
      {"ไทย", "Inter-Regular.otf"},
  };
  for (const auto& [text, file] : expected) {
    const auto layout = engine.layout(text, scriptFont, std::nullopt, 0, TextAlignment::leading);
    for (const FontRun& run : fontRuns(*layout)) {
      EXPECT_TRUE(isToolkitFont(run.file)) << text << ": \"" << run.text << "\" from " << run.file;
      EXPECT_EQ(fileName(run.file), file) << text << ": \"" << run.text << "\"";
    }
  }

  // Bold text takes the bold faces, fallback included.
  const auto bold = engine.layout("Bold עברית", scriptFont.weighted(FontWeight::bold), std::nullopt,
                                  0, TextAlignment::leading);
  std::vector<std::string> boldFiles;
  for (const FontRun& run : fontRuns(*bold)) boldFiles.push_back(fileName(run.file));
  std::sort(boldFiles.begin(), boldFiles.end());
  boldFiles.erase(std::unique(boldFiles.begin(), boldFiles.end()), boldFiles.end());
  EXPECT_EQ(boldFiles, (std::vector<std::string>{"DejaVuSans-Bold.ttf", "Inter-Bold.otf"}));
}

}  // namespace
}  // namespace ui
