#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "ui/text/line_segmentation.h"
#include "ui/text/text_layout.h"

namespace ui {
namespace {

// Short lengths keep the texts readable: cut at the first allowed place from 8 bytes on, and
// between safe neighbours from 16 bytes on.
constexpr SegmentLengths small{.preferredLength = 8, .longestRun = 16};

// `part` `times` times, between `before` and `after`.
std::string repeated(std::string_view part, int times, std::string_view before = {},
                     std::string_view after = {}) {
  std::string text(before);
  for (int i = 0; i < times; ++i) text += part;
  text += after;
  return text;
}

TEST(LineSegmentationTest, CutsBeforeSpacesAndInLongRunsBetweenSafeNeighbours) {
  const std::string thumbs = "\U0001F44D\U0001F3FD";  // 8 bytes: base and skin tone
  const struct {
    const char* label;
    std::string text;
    std::vector<size_t> lengths;
  } cases[] = {
      {"empty", "", {}},
      {"short", "Lend", {4}},
      {"words", "aaaa bbbb cccc dddd", {9, 10}},
      {"no space: cut in the long run", std::string(40, 'x'), {16, 16, 8}},
      {"a space is taken before the long run", "xxxxxxxxxxxx yy", {12, 3}},
      {"skin-toned emoji: cut after the tone, never before it", repeated(thumbs, 5), {16, 16, 8}},
      {"flags pair up from the start of their run: never cut",
       repeated("\U0001F1FF\U0001F1E6", 10),
       {80}},
      {"marks stay with their letter", repeated("\u0301", 20, "a"), {41}},
      {"a joined sequence is never cut", repeated("\U0001F468\u200D", 5, "", "\U0001F467"), {39}},
      {"no cut beside a byte that is not UTF-8", repeated("\xff ", 12), {24}},
      {"CR LF stays together", repeated("\r\n", 12), {24}},
  };
  for (const auto& c : cases) {
    const LineSegmentation cut = segmentLine(c.text, small);
    EXPECT_EQ(cut.lengths, c.lengths) << c.label;
    EXPECT_FALSE(cut.bidirectional) << c.label;
  }
}

TEST(LineSegmentationTest, CutsFallOnlyOnGraphemeBoundaries) {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text += "caf\u00e9 \U0001F44D\U0001F3FD\U0001F44D \U0001F1FF\U0001F1E6 \u0928\u093F\u0916";
    text += "\U0001F468\u200D\U0001F469\u200D\U0001F467e\u0301\u4E2D\u6587xy\xff ";
  }
  std::vector<size_t> stops{0};
  for (size_t at = 0; at < text.size();) {
    at += std::max<size_t>(1, firstGrapheme(std::string_view(text).substr(at)).size());
    stops.push_back(at);
  }
  const LineSegmentation cut = segmentLine(text, small);
  ASSERT_GT(cut.lengths.size(), 20u);
  EXPECT_EQ(std::accumulate(cut.lengths.begin(), cut.lengths.end(), size_t{0}), text.size());
  size_t at = 0;
  for (const size_t length : cut.lengths) {
    at += length;
    EXPECT_TRUE(std::binary_search(stops.begin(), stops.end(), at)) << "cut at byte " << at;
  }
}

// Bidi reordering spans the line: any right-to-left character or bidi control keeps it whole.
TEST(LineSegmentationTest, RightToLeftTextAndBidiControlsKeepTheLineWhole) {
  const std::string words = repeated("word ", 10);
  for (const std::string& inside : {std::string("\u05E9\u05DC\u05D5\u05DD"),        // Hebrew
                                    std::string("\u0645\u0631\u062D\u0628\u0627"),  // Arabic
                                    std::string("\u200F"),     // right-to-left mark
                                    std::string("\u2066")}) {  // left-to-right isolate
    const std::string text = words + inside + words;
    const LineSegmentation cut = segmentLine(text, small);
    EXPECT_TRUE(cut.bidirectional) << inside;
    EXPECT_EQ(cut.lengths, std::vector<size_t>{text.size()}) << inside;
  }
  EXPECT_FALSE(segmentLine(words + "\u00e9\u4E2D 123", small).bidirectional);
}

}  // namespace
}  // namespace ui
