#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/text/joined_text.h"
#include "ui/text/pango_text_engine.h"

namespace ui {
namespace {

constexpr std::string_view fsi = "\u2068";
constexpr std::string_view pdi = "\u2069";
constexpr std::string_view lrm = "\u200E";

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text += part;
  return text;
}

// Pieces joined by " | ".
std::string joined(const std::vector<std::string>& pieces) {
  JoinedText text;
  for (const std::string& piece : pieces) {
    if (!text.empty()) text.words(" | ");
    text.piece(piece);
  }
  return text.text();
}

TEST(JoinedTextTest, IsolatesOnlyPiecesThatTakeOrChangeADirection) {
  const struct {
    const char* name;
    std::vector<std::string> pieces;
    std::string text;
  } cases[] = {
      {"left-to-right text, digits, symbols and emoji as they are",
       {"USDC", "1,250.00 €", "Zoë Ωμέγα", "\U0001F4B8 +5%", "2026-10-02T09:30:00Z"},
       "USDC | 1,250.00 € | Zoë Ωμέγα | \U0001F4B8 +5% | 2026-10-02T09:30:00Z"},
      {"an override",
       {"USDC", "\u202E100", "pending"},
       cat({lrm, "USDC | ", fsi, "\u202E100", pdi, " | pending"})},
      {"right-to-left letters",
       {"\u05E9\u05E7\u05DC", "5"},
       cat({lrm, fsi, "\u05E9\u05E7\u05DC", pdi, " | 5"})},
      {"Arabic-Indic digits", {"\u0661\u0662", "x"}, cat({lrm, fsi, "\u0661\u0662", pdi, " | x"})},
      {"an embedding left open", {"\u202Ba", "b"}, cat({lrm, fsi, "\u202Ba", pdi, " | b"})},
      {"a pop that would end the isolate early closes one of its own",
       {"a\u2069\u202E", "b"},
       cat({lrm, fsi, "a", fsi, pdi, "\u202E", pdi, " | b"})},
      {"an isolate left open is closed",
       {"\u2067a", "b"},
       cat({lrm, fsi, "\u2067a", pdi, pdi, " | b"})},
      {"an isolate of the piece's own is kept",
       {"\u2066a\u2069\u2069"},
       cat({lrm, fsi, "\u2066a\u2069", fsi, "\u2069", pdi})},
      {"a right-to-left mark", {"a\u200F", "b"}, cat({lrm, fsi, "a\u200F", pdi, " | b"})},
      {"each paragraph on its own, and every paragraph left to right",
       {"\u202Ea\nb\u202E", "c"},
       cat({lrm, fsi, "\u202Ea", pdi, "\n", lrm, fsi, "b\u202E", pdi, " | c"})},
      {"CR LF is one separator", {"\u05D0\r\nb"}, cat({lrm, fsi, "\u05D0", pdi, "\r\n", lrm, "b"})},
      {"bytes that are not UTF-8 have no direction",
       {"a\xff", "\xfe\u202E"},
       cat({lrm, "a\xff | ", fsi, "\xfe\u202E", pdi})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joined(c.pieces), c.text) << c.name;
  }
}

// With a right-to-left first piece or an override after a line break, every line still reads in
// the app's direction: the pieces after the isolated one stand to its right, reading forwards.
TEST(JoinedTextTest, EveryLineKeepsTheLeftToRightOrderOfItsPieces) {
  PangoTextEngine engine;
  const Font font = Font::system(15);
  for (const std::string& first :
       {std::string("\u05E9\u05E7\u05DC"), std::string("\u202E100"), std::string("top\n\u202E100"),
        std::string("1\u2069\u202E00"), std::string("\u2067\u05D0")}) {
    const std::string text = JoinedText().piece(first).words(" | ").piece("pending").text();
    const auto layout = engine.layout(text, font, std::nullopt, 0, TextAlignment::leading);
    const size_t pending = text.find("pending");
    ASSERT_NE(pending, std::string::npos);
    // Right of every character of the line it is on.
    const size_t lineStart =
        text.rfind('\n', pending) == std::string::npos ? 0 : text.rfind('\n', pending) + 1;
    for (size_t i = lineStart; i < pending; ++i) {
      if ((text[i] & 0xC0) == 0x80) continue;
      EXPECT_GT(layout->caretX(pending), layout->caretX(i)) << first << " at " << i;
    }
    for (size_t i = pending + 1; i < pending + 7; ++i) {
      EXPECT_GT(layout->caretX(i), layout->caretX(i - 1)) << first << " at " << i;
    }
  }
}

}  // namespace
}  // namespace ui
