#include <gtest/gtest.h>

#include <pango/pango.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/text/pango_text_engine.h"
#include "ui/text/text_line.h"

namespace ui {
namespace {

constexpr Font lineFont = Font::system(17);

// Grapheme boundaries the slow, obvious way: one cluster at a time from the start.
std::vector<size_t> referenceStops(std::string_view text) {
  std::vector<size_t> stops{0};
  for (size_t at = 0; at < text.size();) {
    at += std::max<size_t>(1, firstGrapheme(text.substr(at)).size());
    stops.push_back(at);
  }
  return stops;
}

std::vector<size_t> forwardStops(const TextLine& line) {
  std::vector<size_t> stops{0};
  for (size_t at = 0; at < line.text().size();) {
    const size_t next = line.nextCaretStop(at);
    if (next <= at) break;  // a line that stops moving would loop forever
    stops.push_back(at = next);
  }
  return stops;
}

std::vector<size_t> backwardStops(const TextLine& line) {
  std::vector<size_t> stops{line.text().size()};
  for (size_t at = line.text().size(); at > 0;) {
    const size_t previous = line.previousCaretStop(at);
    if (previous >= at) break;
    stops.push_back(at = previous);
  }
  std::reverse(stops.begin(), stops.end());
  return stops;
}

// A long line of everything a person may type or paste: words, accents, emoji with modifiers,
// flags, joined sequences, digits, a long run without spaces and runs of flags and emoji.
std::string longMixedText() {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += "Lend 0.25 ETH at 4.1% caf\u00e9 \U0001F44D\U0001F3FD \U0001F1FF\U0001F1E6 ";
    text += "\U0001F468\u200D\U0001F469\u200D\U0001F467 nai\u0308ve \u0928\u093F\u0916 ";
  }
  text += std::string(3000, 'x');
  for (int i = 0; i < 400; ++i) text += "\U0001F1FA\U0001F1F8";
  for (int i = 0; i < 600; ++i) text += "\u4E2D\u6587";
  text += " end \u2764\uFE0F";
  return text;
}

TEST(TextLineTest, CaretStopsBetweenUserPerceivedCharacters) {
  const struct {
    std::string text;
    std::vector<std::string> characters;
  } cases[] = {
      {"a\U0001F44D\U0001F3FDb", {"a", "\U0001F44D\U0001F3FD", "b"}},
      {"\U0001F1FF\U0001F1E6\U0001F1FA\U0001F1F8",
       {"\U0001F1FF\U0001F1E6", "\U0001F1FA\U0001F1F8"}},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467!",
       {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "!"}},
      {"e\u0301x", {"e\u0301", "x"}},
      {"\u2764\uFE0F?", {"\u2764\uFE0F", "?"}},
      {"\u0928\u093F\u0916", {"\u0928\u093F", "\u0916"}},
      {"a\nb", {"a", "\n", "b"}},
      {"\r\nz", {"\r\n", "z"}},
      {"a\xff"
       "b",
       {"a", "\xff", "b"}},                  // not UTF-8: one character per byte
      {"\xe2\x82x", {"\xe2", "\x82", "x"}},  // a character cut short
      {std::string("a\0b", 3), {"a", std::string(1, '\0'), "b"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    TextLine line;
    line.update(c.text, lineFont);
    std::vector<size_t> expected{0};
    for (const std::string& character : c.characters)
      expected.push_back(expected.back() + character.size());
    if (c.text.empty()) expected = {0};
    EXPECT_EQ(forwardStops(line), expected) << c.text;
    EXPECT_EQ(backwardStops(line), expected) << c.text;
    for (size_t i = 0; i + 1 < expected.size(); ++i) {
      for (size_t inside = expected[i]; inside < expected[i + 1]; ++inside) {
        EXPECT_EQ(line.caretStopAtOrBefore(inside), expected[i]) << c.text << " @" << inside;
      }
      EXPECT_LT(line.caretX(expected[i]), line.caretX(expected[i + 1])) << c.text;
    }
  }
}

// The byte offsets where pango's segmentation of the whole text lets a caret stop.
std::vector<size_t> wholeTextStops(std::string_view text) {
  const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
  std::vector<PangoLogAttr> attributes(static_cast<size_t>(characters) + 1);
  pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(),
                      attributes.data(), static_cast<int>(attributes.size()));
  std::vector<size_t> stops;
  size_t byte = 0;
  for (const PangoLogAttr& attribute : attributes) {
    if (attribute.is_cursor_position) stops.push_back(byte);
    if (byte < text.size()) {
      byte = static_cast<size_t>(g_utf8_next_char(text.data() + byte) - text.data());
    }
  }
  return stops;
}

// Pango's layout tailors each of its items on its own, and a tab is an item of its own: before a
// joiner in Indic text it sees a stop the whole text does not have. The line's stops, and every
// point's nearest stop, are those of the whole text.
TEST(TextLineTest, CaretStopsAreThoseOfTheWholeText) {
  const std::string tabs(20, '\t');
  const std::string cases[] = {
      tabs + "\u200D\u0915\u094D\u0937", "\t\t\t\u200D\u0915", "\t\u200D\u0915\u094D\u0937 ok",
      "x\t\u0915\u200D\u0937\t\u200Da",  tabs + "\u200D",
  };
  for (const std::string& text : cases) {
    TextLine line;
    line.update(text, lineFont);
    const std::vector<size_t> stops = wholeTextStops(text);
    EXPECT_EQ(forwardStops(line), stops) << text;
    EXPECT_EQ(backwardStops(line), stops) << text;
    for (size_t at = 0; at <= text.size(); ++at) {
      const size_t before = line.caretStopAtOrBefore(at);
      EXPECT_TRUE(std::binary_search(stops.begin(), stops.end(), before)) << text << " @" << at;
    }
    for (double x = -5; x < line.width() + 5; x += 0.5) {
      const size_t hit = line.caretStopAt(x);
      ASSERT_TRUE(std::binary_search(stops.begin(), stops.end(), hit)) << text << " x=" << x;
    }
  }
}

// A long line is laid out in segments; none of its caret stops or positions may show it.
TEST(TextLineTest, ALongLineInSegmentsHasTheStopsAndPositionsOfOneLayout) {
  const std::string text = longMixedText();
  PangoTextEngine engine;
  TextLine line(engine);
  line.update(text, lineFont);
  ASSERT_GT(line.segmentCount(), 10u);

  const std::vector<size_t> stops = referenceStops(text);
  EXPECT_EQ(forwardStops(line), stops);
  EXPECT_EQ(backwardStops(line), stops);

  const auto whole = engine.layoutLine(text, lineFont);
  EXPECT_NEAR(line.width(), whole->size().width, 0.01);
  EXPECT_NEAR(line.height(), whole->size().height, 0.01);
  for (const size_t stop : stops) {
    ASSERT_NEAR(line.caretX(stop), whole->caretX(stop), 0.01) << "at byte " << stop;
  }
}

// A point on the first half of a character puts the caret before it, on the second half after.
TEST(TextLineTest, APointHitsTheNearestCaretStop) {
  for (const std::string& text :
       {std::string("a\U0001F44D\U0001F3FDb\U0001F1FF\U0001F1E6 e\u0301 W"), longMixedText()}) {
    TextLine line;
    line.update(text, lineFont);
    const std::vector<size_t> stops = referenceStops(text);
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
      const double x0 = line.caretX(stops[i]);
      const double x1 = line.caretX(stops[i + 1]);
      ASSERT_EQ(line.caretStopAt(x0 + (x1 - x0) * 0.25), stops[i]) << "byte " << stops[i];
      ASSERT_EQ(line.caretStopAt(x0 + (x1 - x0) * 0.75), stops[i + 1]) << "byte " << stops[i];
    }
    EXPECT_EQ(line.caretStopAt(-40), 0u);
    EXPECT_EQ(line.caretStopAt(line.width() + 40), text.size());
  }
}

// An edit reshapes the segments around it only, and the line then answers exactly as a line laid
// out from scratch would.
TEST(TextLineTest, AnEditReshapesOnlyWhatItTouches) {
  const std::string base = longMixedText();
  const size_t middle = referenceStops(base)[referenceStops(base).size() / 2];
  const size_t aSpace = base.find(' ', 2000);
  const struct {
    const char* label;
    std::string after;
    size_t mostShaped;
  } cases[] = {
      {"typing in the middle", base.substr(0, middle) + "q" + base.substr(middle), 3},
      {"deleting across many segments", base.substr(0, 1000) + base.substr(9000), 3},
      {"typing at the start", "Q" + base, 3},
      {"typing at the end", base + "Z", 3},
      {"a mark joining the character before a space",
       base.substr(0, aSpace) + "\u0301" + base.substr(aSpace), 3},
      {"a joiner before the space", base.substr(0, aSpace) + "\u200D" + base.substr(aSpace), 3},
      {"a byte that completes a character",
       base.substr(0, aSpace) + "\xe2" + "\x82\xac" + base.substr(aSpace), 3},
      {"everything replaced", "short", 1},
      {"emptied", "", 0},
  };
  for (const auto& c : cases) {
    PangoTextEngine engine;
    TextLine line(engine);
    line.update(base, lineFont);
    const size_t before = engine.shapedCount();
    line.update(c.after, lineFont);
    EXPECT_LE(engine.shapedCount() - before, c.mostShaped) << c.label;

    TextLine fresh(engine);
    fresh.update(c.after, lineFont);
    const std::vector<size_t> stops = referenceStops(c.after);
    EXPECT_EQ(forwardStops(line), stops) << c.label;
    EXPECT_NEAR(line.width(), fresh.width(), 0.01) << c.label;
    for (const size_t stop : stops) {
      ASSERT_NEAR(line.caretX(stop), fresh.caretX(stop), 0.01) << c.label << " at " << stop;
    }
    // Asking where things are shapes nothing.
    const size_t shaped = engine.shapedCount();
    line.caretStopAt(line.width() / 3);
    line.previousCaretStop(c.after.size());
    line.update(c.after, lineFont);
    EXPECT_EQ(engine.shapedCount(), shaped) << c.label;
  }
}

// Bidi reordering spans the whole line, so a line with right-to-left text is one layout, and goes
// back to segments when that text is gone.
TEST(TextLineTest, RightToLeftTextKeepsTheLineWhole) {
  const std::string base = longMixedText();
  const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD";
  TextLine line;
  line.update(base, lineFont);
  const size_t segments = line.segmentCount();
  ASSERT_GT(segments, 1u);

  line.update(base.substr(0, 100) + hebrew + base.substr(100), lineFont);
  EXPECT_EQ(line.segmentCount(), 1u);
  EXPECT_EQ(forwardStops(line), referenceStops(line.text()));
  line.update(base, lineFont);
  EXPECT_EQ(line.segmentCount(), segments);
}

TEST(TextLineTest, OnlyPiecesReachingIntoTheRangeAreDrawn) {
  TextLine line;
  line.update(longMixedText(), lineFont);
  const double left = line.width() / 2;
  const double right = left + 300;
  const std::vector<TextLine::Piece> pieces = line.pieces(left, right);
  ASSERT_FALSE(pieces.empty());
  EXPECT_LT(pieces.size(), line.segmentCount());
  EXPECT_LE(pieces.front().origin.x, left);
  EXPECT_GE(pieces.back().origin.x + pieces.back().layout->size().width, right);
  for (size_t i = 1; i < pieces.size(); ++i) {
    EXPECT_DOUBLE_EQ(pieces[i].origin.x,
                     pieces[i - 1].origin.x + pieces[i - 1].layout->size().width);
  }
}

}  // namespace
}  // namespace ui
