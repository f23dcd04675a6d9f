#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/text/pango_text_engine.h"
#include "ui/text/text_layout_key.h"
#include "ui/text/text_painter.h"
#include "ui/text/text_shaper.h"
#include "ui/text/word_pieces.h"

namespace ui {
namespace {

TEST(WordPieces, CutsBeforeEveryWordThatFollowsASpace) {
  struct Case {
    std::string_view text;
    std::vector<std::string_view> pieces;
  };
  const Case cases[] = {
      {"100 ZAR | pending", {"100 ", "ZAR ", "| pending"}},
      {"AV Wa  x", {"AV ", "Wa  ", "x"}},
      {"  lead", {}},   // spaces before the first word stay with it
      {"trail  ", {}},  // one word: nothing to gain
      {"a b ", {"a ", "b "}},
      {"1.5 OVRX", {"1.5 ", "OVRX"}},
      // After punctuation the next word stays on: pango breaks ". " and ", " apart from it.
      {"x.y, z!", {}},
      {"T. Yo, W. Av", {}},
      {"a! b c", {"a! b ", "c"}},
      {"", {}},
      {"Supply started", {"Supply ", "started"}},
      // Anything beyond printable ASCII is laid out whole.
      {"a\nb c", {}},
      {"a\tb c", {}},
      {"caf\u00e9 au lait", {}},
      {"\u05e9\u05dc\u05d5\u05dd abc", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(wordPieces(c.text), c.pieces) << c.text;
}

// The pixels of `layout` drawn at scale 3 on a white canvas wide enough for any of these texts.
std::vector<unsigned char> pixels(const TextLayout& layout) {
  constexpr int width = 3 * 80;
  const int height = static_cast<int>(3 * layout.size().height) + 6;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, 3, 3);
  paintText(cr, layout, {20, 1}, Color::black());
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> result(data, data + cairo_image_surface_get_stride(surface) * height);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return result;
}

// A text laid out at width zero word by word measures and draws exactly as pango lays out the
// whole text at width zero: the same size, lines, baseline and pixels.
TEST(ZeroWidthLayout, MatchesTheWholeTextLaidOutAtOnce) {
  PangoTextEngine engine;
  const TextShaper shaper;
  const std::string_view texts[] = {
      "100 ZAR | pending",
      "1234 OVRX | sent",
      "AV Wa  x",
      "  lead",
      "a b ",
      "x.y, z!",
      "Checking wallet events and orders.",
      "Fly office  waffle",
      "T. Yo, W. Av",
      "1.5 OVRX | sent",
      "x.y z",
      "y, z",
      "a. b",
      "a- b",
      "a! b",
      "a: b",
      "a (b) c",
      "a/b c",
      "a! b c",
      "Supply started",
      "1 2 3 4 5",
      "Wallet Live Orders 2000",
  };
  const Font fonts[] = {Font::style(TextStyle::subheadline).weighted(FontWeight::bold),
                        Font::style(TextStyle::headline).weighted(FontWeight::black),
                        Font::system(11)};
  for (const std::string_view text : texts) {
    for (const Font font : fonts) {
      for (const TextAlignment alignment :
           {TextAlignment::leading, TextAlignment::center, TextAlignment::trailing}) {
        SCOPED_TRACE(std::string(text) + " at " + std::to_string(font.size) + " aligned " +
                     std::to_string(static_cast<int>(alignment)));
        const auto byWords = engine.layout(text, font, 0.0, 0, alignment);
        const auto whole = shaper.shape(TextLayoutKey::make(text, font, 0.0, 0, alignment));
        EXPECT_EQ(byWords->text(), text);
        EXPECT_EQ(byWords->size(), whole->size());
        EXPECT_EQ(byWords->lineCount(), whole->lineCount());
        EXPECT_EQ(byWords->firstBaseline(), whole->firstBaseline());
        EXPECT_FALSE(byWords->truncated());
        EXPECT_TRUE(pixels(*byWords) == pixels(*whole));
      }
    }
  }
}

// Rows share most of their words, so a new row's text at width zero shapes only its new words.
TEST(ZeroWidthLayout, SharedWordsComeFromTheCache) {
  PangoTextEngine engine;
  const Font font = Font::system(15);
  engine.layout("100 ZAR | pending", font, 0.0, 0, TextAlignment::leading);
  const size_t before = engine.shapedCount();
  const auto next = engine.layout("105 ZAR | pending", font, 0.0, 0, TextAlignment::leading);
  EXPECT_EQ(engine.shapedCount() - before, 2u) << "the new number and the row itself";
  EXPECT_EQ(next->text(), "105 ZAR | pending");
  // Asked again, the whole text is a cache hit.
  engine.layout("105 ZAR | pending", font, 0.0, 0, TextAlignment::leading);
  EXPECT_EQ(engine.shapedCount() - before, 2u);
}

}  // namespace
}  // namespace ui
