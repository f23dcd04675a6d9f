#include <gtest/gtest.h>

#include <string>

#include "ui/text/text_layout.h"

namespace ui {
namespace {

TEST(FirstGraphemeTest, ReturnsTheFirstUserPerceivedCharacter) {
  struct Case {
    std::string text;
    std::string first;
  };
  const Case cases[] = {
      {"BDAG", "B"},
      {"", ""},
      {"x", "x"},
      {"\U0001F44D\U0001F3FDx", "\U0001F44D\U0001F3FD"},  // thumbs up, medium skin tone
      {"\U0001F1FF\U0001F1E6x", "\U0001F1FF\U0001F1E6"},  // flag of South Africa
      {"\U0001F1FF\U0001F1E6\U0001F1FA\U0001F1F8", "\U0001F1FF\U0001F1E6"},  // two flags
      {"e\u0301x", "e\u0301"},                                               // e + combining acute
      {"\u00e9x", "\u00e9"},                                                 // precomposed é
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467y",
       "\U0001F468\u200D\U0001F469\u200D\U0001F467"},  // family, joined
      {"\u2764\uFE0F!", "\u2764\uFE0F"},               // heart with emoji presentation
      {"\u0928\u093F\u0916", "\u0928\u093F"},          // Devanagari consonant + vowel sign
      {"\r\nx", "\r\n"},
      {"\u00C5ngstr\u00F6m", "\u00C5"},
  };
  for (const Case& c : cases) EXPECT_EQ(firstGrapheme(c.text), c.first) << c.text;
}

// Invalid bytes never reach the answer: it comes from the valid characters before them.
TEST(FirstGraphemeTest, InvalidUtf8GivesOnlyValidCharacters) {
  struct Case {
    std::string text;
    std::string first;
  };
  const Case cases[] = {
      {"\xff"
       "abc",
       ""},
      {"\xe2\x82", ""},  // a character cut short
      {"a\xff", "a"},
      {"e\xcc", "e"},  // combining mark cut short
      {std::string("\0b", 2), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(firstGrapheme(c.text), c.first);
}

TEST(FirstGraphemeTest, LongTextsOnlyLookAtTheirStart) {
  const std::string longText = "W" + std::string(100000, 'a');
  EXPECT_EQ(firstGrapheme(longText), "W");
  // A cluster longer than anything real is cut at a character boundary, not mid-character.
  const std::string marks = "a" + [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "\u0301";
    return s;
  }();
  const std::string first = firstGrapheme(marks);
  EXPECT_GT(first.size(), 100u);
  EXPECT_LT(first.size(), marks.size());
  EXPECT_EQ((first.size() - 1) % 2, 0u);
}

}  // namespace
}  // namespace ui
