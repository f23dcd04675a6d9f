#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/scoped_environment.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

using namespace std::string_literals;

struct Utf8Case {
  std::string bytes;
  bool valid;
};

TEST(IsValidUtf8, AcceptsWellFormedTextOnly) {
  const Utf8Case cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"\u00E9clair \u2713 \U0001F600", true},
      {"\U0010FFFF", true},     // the last code point
      {"\uFFFE \uFDD0", true},  // noncharacters are still characters
      {"a\0b"s, true},          // U+0000 is a character
      {"\0\0"s, true},
      {"\xC3", false},  // cut inside a character
      {"ab\xE2\x9C", false},
      {"\x80", false},  // a continuation byte on its own
      {"\xFF", false},
      {"\xC0\xAF", false},  // overlong forms
      {"\xE0\x80\xAF", false},
      {"\xF0\x80\x80\xAF", false},
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"ok\0\xFF"s, false},         // invalid after a NUL
      {"\0\xC3"s, false},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
  }
}

struct TitleCase {
  std::string_view input;
  std::string_view expected;
};

TEST(TitleCased, UpperCasesEachWordsFirstCharacterAndLowerCasesTheRest) {
  const TitleCase cases[] = {
      {"", ""},
      {"markets", "Markets"},
      {"MARKETS", "Markets"},
      {"mArKeTs", "Markets"},
      {"money screen", "Money Screen"},
      {"  two  SPACES ", "  Two  Spaces "},
      {"tab\tnew\nline\rform\fvertical\vend", "Tab\tNew\nLine\rForm\fVertical\vEnd"},
      {"next\u0085line", "Next\u0085Line"},
      {"no-break\u00A0space", "No-break\u00A0Space"},  // Unicode white space separates words
      {"em\u2003space", "Em\u2003Space"},
      {"1st place", "1st Place"},  // a digit is the word's first character
      // Letters beyond ASCII.
      {"\u00C9LAN \u00E9lan", "\u00C9lan \u00C9lan"},
      {"\u00E9CLAIR", "\u00C9clair"},
      {"\u00C9CLAIR", "\u00C9clair"},
      {"\u00FCBER stra\u00DFE", "\u00DCber Stra\u00DFe"},
      {"\u0391\u0398\u0397\u039D\u0391", "\u0391\u03B8\u03B7\u03BD\u03B1"},              // Greek
      {"\u043C\u041E\u0421\u041A\u0412\u0410", "\u041C\u043E\u0441\u043A\u0432\u0430"},  // Cyrillic
      {"\u01C6UNGLA", "\u01C5ungla"},  // the dz digraph has a title form of its own
      {"\u01C4UNGLA", "\u01C5ungla"},
      {"\u0130STANBUL", "\u0130stanbul"},
      {"STAK\u0130NG", "Staki\u0307ng"},  // dotted capital I lowers to i and a combining dot
      // Letters whose title form is several characters, or is ASCII.
      {"\u00DFtraSSe", "Sstrasse"},  // sharp s titles to Ss
      {"\u0131ndex", "Index"},       // dotless i titles to I
      {"\u017Ftaking", "Staking"},   // long s titles to S
      {"\uFB01NE", "Fine"},          // fi ligature titles to Fi
      {"\uFB03X", "Ffix"},
      {"\u0149A", "\u02BCNa"},      // apostrophe n: the n is the capital
      {"\u0587", "\u0535\u0582"},   // Armenian ech yiwn
      {"\u212A\u212A", "\u212Ak"},  // Kelvin sign lowers to k, stays first
      {"MAR\u212AETS", "Markets"},
      // Characters without case stay.
      {"\u6771\u4EAC \U0001F600x", "\u6771\u4EAC \U0001F600x"},
      {"\xFF"
       "ABC",
       "\xFF"
       "abc"},               // an invalid byte is kept and is a character
      {"ab\xC3", "Ab\xC3"},  // a cut-off sequence is kept
      {"\xC0\xAF"
       "X",
       "\xC0\xAF"
       "x"},  // an overlong sequence is not decoded
      {"\xED\xA0\x80"
       "A",
       "\xED\xA0\x80"
       "a"},  // nor is a surrogate
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(titleCased(c.input), c.expected) << '"' << c.input << '"';
  }
  EXPECT_EQ(titleCased("a\0B c"s), "A\0b C"s) << "a NUL byte is kept as a character";
}

// Title case must not follow the user's language: GLib's string mappings lower 'I' to a dotless
// i under a Turkish locale, which would turn "ACTIVITY" into a name no destination has. The
// locale is compiled into a temporary folder, so the test needs no locale installed.
TEST(TitleCased, DoesNotDependOnTheLocale) {
  const orvix::testing::TemporaryFolder locales;
  const std::string compile = "localedef -i tr_TR -f UTF-8 '" +
                              (locales.path() / "tr_TR.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(compile.c_str()) != 0) GTEST_SKIP() << "localedef cannot build tr_TR here";
  const testsupport::ScopedEnvironment localePath("LOCPATH", locales.path().string());
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr);
  const std::string activity = titleCased("ACTIVITY");
  const std::string index = titleCased("index");
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(activity, "Activity");
  EXPECT_EQ(index, "Index");
}

}  // namespace
}  // namespace platform
