#include <gtest/gtest.h>

#include <pango/pango.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/text/pango_text_engine.h"
#include "ui/text/pango_text_layout.h"
#include "ui/text/shaping_runs.h"

namespace ui {
namespace {

// `part` repeated until the text holds at least `bytes` bytes.
std::string atLeast(std::string_view part, size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += part;
  return text;
}

// Where pango's segmentation of the whole of `text` lets a caret stop and a line break, by byte.
struct Boundaries {
  std::vector<bool> caretStops;
  std::vector<bool> lineBreaks;
};

Boundaries boundaries(std::string_view text) {
  const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
  std::vector<PangoLogAttr> attributes(static_cast<size_t>(characters) + 1);
  pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(),
                      attributes.data(), static_cast<int>(attributes.size()));
  Boundaries found{std::vector<bool>(text.size() + 1, false),
                   std::vector<bool>(text.size() + 1, false)};
  size_t byte = 0;
  for (const PangoLogAttr& attribute : attributes) {
    found.caretStops[byte] = attribute.is_cursor_position;
    found.lineBreaks[byte] = attribute.is_line_break;
    if (byte < text.size()) {
      byte = static_cast<size_t>(g_utf8_next_char(text.data() + byte) - text.data());
    }
  }
  return found;
}

std::vector<bool> caretStops(std::string_view text) {
  return boundaries(text).caretStops;
}

// Texts that pango finds hard to wrap: nothing to break at for thousands of bytes, emoji joined
// into families or into one endless sequence, letters under combining marks, scripts mixed.
struct Hostile {
  const char* label;
  std::string text;
};

std::vector<Hostile> hostileTexts() {
  return {
      {"latin without a break", atLeast("abcdefghijklmnopqrstuvwxyz", 3000)},
      {"digits and punctuation", atLeast("0x5f3e.9A-", 3000)},
      {"families joined with ZWJ",
       atLeast("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 3000)},
      {"skin-toned emoji", atLeast("\U0001F44D\U0001F3FD", 3000)},
      {"flags", atLeast("\U0001F1FF\U0001F1E6\U0001F1FA\U0001F1F8", 3000)},
      {"letters under combining marks", atLeast("e\u0301\u0323a\u0308", 3000)},
      {"mixed scripts without spaces",
       atLeast("a\u0431\u03b3\u4e2d\u05e9\u0915\u094d\u0937\u0e01\u0627\u0644", 3000)},
      {"arabic without a break", atLeast("\u0628\u064e\u0633\u0645\u0644", 3000)},
      {"one endless joined emoji", atLeast("\U0001F469\u200D", 1500) + "\U0001F469"},
      {"a word too long, then words", atLeast("x", 1200) + " lend and borrow " + atLeast("y", 900)},
  };
}

TEST(ShapingRunsTest, CutsOnlyLongStretchesAndOnlyWhereACaretMayStop) {
  for (const Hostile& hostile : hostileTexts()) {
    const std::string& text = hostile.text;
    const std::vector<size_t> cuts = shapingRunCuts(text);
    const std::vector<bool> stops = caretStops(text);
    size_t previous = 0;
    for (const size_t cut : cuts) {
      EXPECT_GT(cut, previous) << hostile.label;
      EXPECT_LT(cut, text.size()) << hostile.label;
      EXPECT_TRUE(stops[cut]) << hostile.label << " at " << cut;
      EXPECT_NE(text[cut - 1], ' ') << hostile.label;
      EXPECT_NE(text[cut], ' ') << hostile.label;
      // No run is shorter than the run length (the last one before a space or the end aside).
      EXPECT_GE(cut - previous, ShapingRunLengths{}.runLength) << hostile.label;
      previous = cut;
    }
    const std::string_view label = hostile.label;
    if (label == "one endless joined emoji") {
      EXPECT_TRUE(cuts.empty()) << "a single grapheme is never cut";
    } else if (label == "mixed scripts without spaces") {
      // Every character changes the script, and pango ends its items there by itself.
      EXPECT_TRUE(cuts.empty());
    } else if (label == "flags") {
      // Regional indicators pair up from the start of their run: never cut (pango breaks lines
      // between the pairs, so it never reshapes the rest of the run).
      EXPECT_TRUE(cuts.empty());
    } else {
      // Every stretch is cut into runs of at most 16 run lengths, the longest wait allowed.
      EXPECT_GT(cuts.size(), text.size() / (16 * ShapingRunLengths{}.runLength + 4) - 1)
          << hostile.label;
    }
  }
}

TEST(ShapingRunsTest, LeavesOrdinaryTextAlone) {
  const std::string prose =
      atLeast("Borrow against your digital assets, and repay whenever. ", 4000);
  const char* const untouched[] = {
      "",
      "0x52908400098527886E0F7030069857D2E4169EE7",
      "Stake rewards paid | 12.50 USDC | completed | 2026-12-17",
  };
  for (const char* text : untouched) EXPECT_TRUE(shapingRunCuts(text).empty()) << text;
  EXPECT_TRUE(shapingRunCuts(prose).empty());
  // A stretch just short of the threshold, between words, is not cut either.
  const std::string nearly =
      "lend " + std::string(ShapingRunLengths{}.longStretch - 1, 'z') + " ok";
  EXPECT_TRUE(shapingRunCuts(nearly).empty());
  EXPECT_FALSE(
      shapingRunCuts("lend " + std::string(ShapingRunLengths{}.longStretch, 'z') + " ok").empty());
}

TEST(ShapingRunsTest, NeverCutsAConjunctOrAJoinedPair) {
  // क्ष: a virama joins the consonants on both sides; in the long run the only cuts are after the
  // vowel sign, before the next consonant.
  const std::string conjuncts = atLeast("\u0915\u094d\u0937\u093f", 4000);
  for (const size_t cut : shapingRunCuts(conjuncts)) {
    EXPECT_EQ(conjuncts.substr(cut - 3, 3), "\u093f") << cut;
  }
  // Emoji with a skin tone: the tone stays with its emoji.
  const std::string toned = atLeast("\U0001F44D\U0001F3FD", 4000);
  for (const size_t cut : shapingRunCuts(toned)) {
    EXPECT_EQ(toned.substr(cut, 4), "\U0001F44D") << cut;
  }
}

class LongTextLayoutTest : public ::testing::Test {
 protected:
  static constexpr double phoneWidth = 326;  // a row's text column on a 390-point phone
  static constexpr int lineLimit = 3;

  // The lines of `layout`, across its blocks, with the text each block holds.
  struct Line {
    std::string_view text;
    double width = 0;
  };
  static std::vector<Line> lines(const TextLayout& layout) {
    std::vector<Line> found;
    for (const TextBlock& block : static_cast<const PangoTextLayout&>(layout).blocks()) {
      const std::string_view shown = pango_layout_get_text(block.layout.get());
      for (GSList* l = pango_layout_get_lines_readonly(block.layout.get()); l; l = l->next) {
        auto* const line = static_cast<PangoLayoutLine*>(l->data);
        PangoRectangle extents;
        pango_layout_line_get_extents(line, nullptr, &extents);
        found.push_back({shown.substr(static_cast<size_t>(line->start_index),
                                      static_cast<size_t>(line->length)),
                         static_cast<double>(extents.width) / PANGO_SCALE});
      }
    }
    return found;
  }

  // How wide `text` is on one line.
  double widthOf(std::string_view text) {
    return engine.layout(text, font, std::nullopt, 0, TextAlignment::leading)->size().width;
  }

  PangoTextEngine engine;
  Font font = Font::style(TextStyle::headline).weighted(FontWeight::black);
};

// Wrapped at a phone's width, every line of a hostile text fits, the lines hold all of the text
// in order, and each line but the last is full: the next grapheme would not have fitted, so
// shaping in runs made no line end early.
TEST_F(LongTextLayoutTest, HostileTextsWrapIntoFullLinesThatFit) {
  for (const Hostile& hostile : hostileTexts()) {
    const auto layout = engine.layout(hostile.text, font, phoneWidth, 0, TextAlignment::leading);
    const std::vector<Line> found = lines(*layout);
    ASSERT_FALSE(found.empty()) << hostile.label;
    EXPECT_EQ(layout->lineCount(), static_cast<int>(found.size())) << hostile.label;
    EXPECT_FALSE(layout->truncated()) << hostile.label;
    std::string joined;
    for (const Line& line : found) joined += line.text;
    EXPECT_EQ(joined, hostile.text) << hostile.label;

    if (std::string_view(hostile.label) == "one endless joined emoji") {
      // One grapheme cannot be broken: one line, as wide as it is.
      EXPECT_EQ(found.size(), 1U);
      EXPECT_GT(layout->size().width, phoneWidth);
      continue;
    }
    EXPECT_GT(found.size(), 5U) << hostile.label;
    EXPECT_LE(layout->size().width, phoneWidth) << hostile.label;
    const Boundaries at = boundaries(hostile.text);
    size_t start = 0;
    for (size_t i = 0; i + 1 < found.size(); ++i) {
      const Line& line = found[i];
      EXPECT_LE(line.width, phoneWidth) << hostile.label << " line " << i;
      start += line.text.size();
      EXPECT_TRUE(at.caretStops[start]) << hostile.label << ": line " << i << " ends in a grapheme";
      // What comes up to the next place the line could have ended would not have fitted: the
      // next word after a break between words, else the next grapheme of a word cut apart.
      const std::vector<bool>& ends = at.lineBreaks[start] ? at.lineBreaks : at.caretStops;
      size_t next = start + 1;
      while (next < hostile.text.size() && !ends[next]) ++next;
      std::string longer = std::string(line.text) + hostile.text.substr(start, next - start);
      while (longer.back() == ' ') longer.pop_back();
      EXPECT_GT(widthOf(longer), phoneWidth) << hostile.label << ": line " << i << " ends early";
    }
  }
}

// With a line limit the same texts stop after that many lines, the last cut short with "…",
// and are never wider than the width. One grapheme wider than the width cannot be cut: it stays
// one line, as without a limit.
TEST_F(LongTextLayoutTest, HostileTextsStopAtTheLineLimitWithAnEllipsis) {
  for (const Hostile& hostile : hostileTexts()) {
    const auto layout =
        engine.layout(hostile.text, font, phoneWidth, lineLimit, TextAlignment::leading);
    const std::vector<Line> found = lines(*layout);
    if (std::string_view(hostile.label) == "one endless joined emoji") {
      EXPECT_EQ(found.size(), 1U);
      EXPECT_EQ(found.front().text, hostile.text);
      continue;
    }
    EXPECT_EQ(layout->lineCount(), lineLimit) << hostile.label;
    ASSERT_EQ(found.size(), static_cast<size_t>(lineLimit)) << hostile.label;
    EXPECT_TRUE(layout->truncated()) << hostile.label;
    EXPECT_LE(layout->size().width, phoneWidth) << hostile.label;
    // The shown lines start the text; what is cut is replaced by the ellipsis at the end.
    std::string head;
    for (size_t i = 0; i + 1 < found.size(); ++i) {
      EXPECT_LE(found[i].width, phoneWidth) << hostile.label;
      head += found[i].text;
    }
    EXPECT_TRUE(std::string_view(hostile.text).starts_with(head)) << hostile.label;
    // Pango cut the last line short with its "…".
    const auto& blocks = static_cast<const PangoTextLayout&>(*layout).blocks();
    EXPECT_TRUE(pango_layout_is_ellipsized(blocks.back().layout.get())) << hostile.label;
  }
}

// A limited layout of a text of megabytes shapes only its start: what its blocks hold is a few
// kilobytes per line allowed, and the layout says it was cut.
TEST_F(LongTextLayoutTest, ALimitedLayoutShapesOnlyTheStartOfAHugeText) {
  const std::string huge = atLeast("Stake rewards paid ", 1 << 20);
  const std::string oneWord = atLeast("\U0001F468\u200D\U0001F469\u200D\U0001F467", 1 << 20);
  for (const std::string* text : {&huge, &oneWord}) {
    for (const std::optional<double> width :
         {std::optional<double>{phoneWidth}, std::optional<double>{0.0}, std::optional<double>{}}) {
      const auto layout = engine.layout(*text, font, width, 2, TextAlignment::leading);
      size_t shaped = 0;
      for (const TextBlock& block : static_cast<const PangoTextLayout&>(*layout).blocks()) {
        shaped += std::string_view(pango_layout_get_text(block.layout.get())).size();
      }
      EXPECT_LT(shaped, 2 * 8192U);
      EXPECT_EQ(layout->lineCount(), width ? 2 : 1);
      EXPECT_TRUE(layout->truncated());
      EXPECT_EQ(layout->text(), *text);
      if (width) {
        EXPECT_LE(layout->size().width, std::max(*width, 30.0));
      }
    }
  }
}

}  // namespace
}  // namespace ui
