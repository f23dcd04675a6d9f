#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ui/text/pango_text_engine.h"

namespace ui {
namespace {

constexpr std::string_view pitch =
    "Borrow against your digital assets without selling them, and repay whenever you like.";

class TextLayoutTest : public ::testing::Test {
 protected:
  std::shared_ptr<const TextLayout> layout(std::string_view text, Font font = Font::system(17),
                                           std::optional<double> width = std::nullopt,
                                           int lineLimit = 0,
                                           TextAlignment alignment = TextAlignment::leading) {
    return engine.layout(text, font, width, lineLimit, alignment);
  }
  double lineHeight(Font font = Font::system(17)) { return layout("x", font)->size().height; }

  PangoTextEngine engine;
};

TEST_F(TextLayoutTest, SystemFaceIsInter) {
  EXPECT_EQ(engine.resolvedFamily(), "Inter");
}

TEST_F(TextLayoutTest, SizeGrowsWithFontSize) {
  Size previous;
  for (const double size : {12.0, 15.0, 17.0, 22.0, 28.0}) {
    const Size current = layout("Markets", Font::system(size))->size();
    EXPECT_GT(current.width, previous.width) << size;
    EXPECT_GT(current.height, previous.height) << size;
    previous = current;
  }
}

TEST_F(TextLayoutTest, HeavierWeightsAreWider) {
  double previous = 0;
  for (const FontWeight weight : {FontWeight::regular, FontWeight::medium, FontWeight::semibold,
                                  FontWeight::bold, FontWeight::heavy, FontWeight::black}) {
    const double width = layout("Borrow 1,250.00", Font::system(17, weight))->size().width;
    EXPECT_GT(width, previous) << static_cast<int>(weight);
    previous = width;
  }
}

// A line is as tall as the face's line height, whatever the weight and text.
TEST_F(TextLayoutTest, OneLineIsOneLineHeight) {
  const double height = lineHeight();
  EXPECT_GT(height, 17);
  EXPECT_LT(height, 17 * 1.5);
  for (const std::string_view text : {"x", "Ág", "1,250.00 USD"}) {
    EXPECT_DOUBLE_EQ(layout(text, Font::system(17, FontWeight::black))->size().height, height);
  }
  const auto single = layout(pitch);
  EXPECT_GT(single->firstBaseline(), height / 2);
  EXPECT_LT(single->firstBaseline(), height);
}

TEST_F(TextLayoutTest, UnconstrainedWidthKeepsOneLine) {
  for (const std::optional<double> width :
       {std::optional<double>{}, std::optional<double>{infinity},
        std::optional<double>{std::numeric_limits<double>::quiet_NaN()}}) {
    const auto text = layout(pitch, Font::system(17), width);
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_FALSE(text->truncated());
    EXPECT_GT(text->size().width, 400);
    EXPECT_DOUBLE_EQ(text->size().height, lineHeight());
  }
}

TEST_F(TextLayoutTest, WrapsToTheProposedWidth) {
  int previousLines = 1;
  for (const double width : {390.0, 200.0, 120.5, 61.25}) {
    const auto text = layout(pitch, Font::system(17), width);
    EXPECT_GT(text->lineCount(), previousLines) << width;
    EXPECT_LE(text->size().width, width) << width;
    EXPECT_DOUBLE_EQ(text->size().height, text->lineCount() * lineHeight()) << width;
    EXPECT_FALSE(text->truncated());
    previousLines = text->lineCount();
  }
}

// Layout proposes a text its own ideal width back; that must not wrap the last word.
TEST_F(TextLayoutTest, ItsOwnWidthKeepsItsLines) {
  PangoTextEngine other;  // measures the ideal width without warming `engine`'s cache
  for (const Font font : {Font::system(17), Font::system(28, FontWeight::bold)}) {
    const Size ideal = other.layout(pitch, font, std::nullopt, 0, TextAlignment::leading)->size();
    const auto text = layout(pitch, font, ideal.width);
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_EQ(text->size(), ideal);

    const Size wrapped = other.layout(pitch, font, 150, 0, TextAlignment::leading)->size();
    EXPECT_EQ(layout(pitch, font, wrapped.width)->size(), wrapped);
  }
}

TEST_F(TextLayoutTest, LineLimitTruncatesWithEllipsis) {
  for (const int limit : {1, 2, 3}) {
    const auto text = layout(pitch, Font::system(15), 120, limit);
    EXPECT_EQ(text->lineCount(), limit);
    EXPECT_TRUE(text->truncated());
    EXPECT_DOUBLE_EQ(text->size().height, limit * lineHeight(Font::system(15)));
    EXPECT_LE(text->size().width, 120);
  }
}

TEST_F(TextLayoutTest, LineLimitNotReachedKeepsTheText) {
  const auto whole = layout(pitch, Font::system(17), 200);
  const auto limited = layout(pitch, Font::system(17), 200, whole->lineCount());
  EXPECT_FALSE(limited->truncated());
  EXPECT_EQ(limited->lineCount(), whole->lineCount());
  EXPECT_EQ(limited->size(), whole->size());

  EXPECT_FALSE(layout("Repay", Font::system(17), 200, 1)->truncated());
}

// Pango limits lines per paragraph; the limit here holds for the whole text.
TEST_F(TextLayoutTest, LineLimitCountsLinesAcrossParagraphs) {
  struct Case {
    std::string_view text;
    std::optional<double> width;
    int limit;
    int lines;
    bool truncated;
  };
  const std::string wrappedThenMore = std::string("Fees\n") + std::string(pitch) + "\nEnd";
  const Case cases[] = {
      {"Rates\nFees\nTerms\nSupport", std::nullopt, 2, 2, true},
      {"Rates\nFees\nTerms\nSupport", 300, 3, 3, true},
      {"Rates\nFees\nTerms\nSupport", 300, 1, 1, true},
      {"Rates\nFees", 300, 2, 2, false},
      {"Rates\n", std::nullopt, 1, 1, false},  // a trailing line break hides nothing
      {"Rates\n\n\n", 300, 2, 2, false},
      {wrappedThenMore, 120, 3, 3, true},
      {wrappedThenMore, 120, 1, 1, true},
  };
  for (const Case& c : cases) {
    const auto text = layout(c.text, Font::system(17), c.width, c.limit);
    EXPECT_EQ(text->lineCount(), c.lines) << c.text << " / " << c.limit;
    EXPECT_EQ(text->truncated(), c.truncated) << c.text << " / " << c.limit;
    EXPECT_DOUBLE_EQ(text->size().height, c.lines * lineHeight()) << c.text << " / " << c.limit;
    EXPECT_LE(text->size().width, c.width.value_or(infinity)) << c.text << " / " << c.limit;
  }
}

// The cut last line ends in "…", so it is wider than the same line without it.
TEST_F(TextLayoutTest, LastShownParagraphGainsTheEllipsis) {
  const double rates = layout("Rates")->size().width;
  const auto cut = layout("Rates\nFees and terms", Font::system(17), std::nullopt, 1);
  EXPECT_GT(cut->size().width, rates);
  EXPECT_LT(cut->size().width, layout("Rates and")->size().width);
}

TEST_F(TextLayoutTest, NarrowWidthsStillLayOut) {
  const double glyph = layout("W")->size().width;
  for (const double width : {0.0, -5.0, 0.5, 3.0}) {
    const auto text = layout("Wallet", Font::system(17), width);
    EXPECT_EQ(text->lineCount(), 6) << width;  // one letter a line
    EXPECT_GT(text->size().width, 0) << width;
    EXPECT_LE(text->size().width, glyph) << width;

    const auto limited = layout("Wallet", Font::system(17), width, 1);
    EXPECT_EQ(limited->lineCount(), 1) << width;
    EXPECT_TRUE(limited->truncated()) << width;
    EXPECT_GT(limited->size().width, 0) << width;
  }
}

// Like a phone toolkit's empty label: no width, but the height of a line so rows keep their rhythm.
TEST_F(TextLayoutTest, EmptyTextHasNoWidthAndOneLineHeight) {
  for (const std::optional<double> width :
       {std::optional<double>{}, std::optional<double>{0.0}, std::optional<double>{100.0}}) {
    const auto text = layout("", Font::system(17), width, 1);
    EXPECT_EQ(text->size(), (Size{0, lineHeight()}));
    EXPECT_EQ(text->lineCount(), 1);
    EXPECT_FALSE(text->truncated());
  }
}

TEST_F(TextLayoutTest, UnusableFontSizesDrawNothing) {
  for (const double size : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(), infinity}) {
    const auto text = layout("Card", Font::system(size));
    EXPECT_EQ(text->size(), (Size{0, 0}));
    EXPECT_EQ(text->lineCount(), 0);
    EXPECT_EQ(text->text(), "Card");
  }
}

TEST_F(TextLayoutTest, InvalidUtf8IsShownWithReplacementCharacters) {
  const std::string broken =
      "Pay\xff\xfe"
      "ment";
  const auto text = layout(broken);
  EXPECT_EQ(text->text(), broken);
  EXPECT_EQ(text->lineCount(), 1);
  EXPECT_GT(text->size().width, layout("Payment")->size().width);
}

// Alignment moves lines inside the text's own box; it never changes the box.
TEST_F(TextLayoutTest, AlignmentKeepsTheSize) {
  const auto leading = layout(pitch, Font::system(17), 180, 0, TextAlignment::leading);
  for (const TextAlignment alignment : {TextAlignment::center, TextAlignment::trailing}) {
    const auto aligned = layout(pitch, Font::system(17), 180, 0, alignment);
    EXPECT_EQ(aligned->size(), leading->size());
    EXPECT_EQ(aligned->lineCount(), leading->lineCount());
  }
}

TEST_F(TextLayoutTest, KeepsTheRequestedTextAndFont) {
  const Font font = Font::style(TextStyle::headline);
  const auto text = layout("Staking", font, 200, 2, TextAlignment::center);
  EXPECT_EQ(text->text(), "Staking");
  EXPECT_EQ(text->font(), font);
}

}  // namespace
}  // namespace ui
