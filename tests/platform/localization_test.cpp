/*
 * Builds small compiled catalogues in a temporary folder and checks what localized returns once
 * setUpLocalization has been given a text domain and that folder. Each test writes a catalogue
 * under its own domain name for the German folder. Each inner block sets LANGUAGE and then calls
 * setUpLocalization again before translating, so the newly named language is picked up.
 */
#include "platform/localization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/scoped_environment.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Writes a compiled message catalogue (GNU .mo, little-endian, no hash table) holding
// `messages`, which must be sorted by their original text.
void writeCatalogue(const fs::path& path,
                    const std::vector<std::pair<std::string, std::string>>& messages) {
  const auto count = static_cast<std::uint32_t>(messages.size());
  // The header is seven 32-bit words, 28 bytes, so the table of originals starts right after it.
  // Each table entry is a length and an offset, 8 bytes.
  const std::uint32_t originals = 28;
  const std::uint32_t translations = originals + 8 * count;
  // With three messages, originals start at 28, translations at 52 and the strings at 76. The
  // header's last word, the unused hash table offset, also points there.
  std::uint32_t next = translations + 8 * count;
  std::vector<std::uint32_t> words = {0x950412de, 0, count, originals, translations, 0, next};
  std::string strings;
  // All originals are laid out first, then all translations, so entry k of each table points into
  // the matching half of the string area.
  for (const bool translated : {false, true}) {
    for (const auto& [original, translation] : messages) {
      const std::string& text = translated ? translation : original;
      words.push_back(static_cast<std::uint32_t>(text.size()));
      words.push_back(next);
      strings += text + '\0';
      // The terminating NUL takes a byte in the string area but is not counted in the stored
      // length.
      next += static_cast<std::uint32_t>(text.size()) + 1;
    }
  }
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (const std::uint32_t word : words) {
    const char bytes[4] = {static_cast<char>(word), static_cast<char>(word >> 8),
                           static_cast<char>(word >> 16), static_cast<char>(word >> 24)};
    out.write(bytes, 4);
  }
  // The strings follow the tables directly: 7 + 4 × count words, which is 76 bytes for three
  // messages and matches the first offset.
  out << strings;
}

TEST(Localization, TranslatesThroughTheCatalogueOfTheUsersLanguage) {
  const orvix::testing::TemporaryFolder locale;
  // The empty original sorts before every other text, so it comes first. Its translation is the
  // header that declares the catalogue UTF-8.
  writeCatalogue(locale.path() / "de" / "LC_MESSAGES" / "localization-test.mo",
                 {{"", "Content-Type: text/plain; charset=UTF-8\n"},
                  {"Connect", "Verbinden"},
                  {"Wallet", "Geldb\u00F6rse"}});
  // A UTF-8 locale other than plain C, so that LANGUAGE is consulted.
  const testsupport::ScopedEnvironment all("LC_ALL", "C.UTF-8");

  EXPECT_EQ(localized("Connect"), "Connect") << "no catalogue before set-up";

  {
    const testsupport::ScopedEnvironment language("LANGUAGE", "de");
    setUpLocalization("localization-test", locale.path().string());
    EXPECT_EQ(localized("Connect"), "Verbinden");
    EXPECT_EQ(localized("Wallet"), "Geldb\u00F6rse");
    // A text missing from the catalogue comes back unchanged.
    EXPECT_EQ(localized("Not in the catalogue"), "Not in the catalogue");
  }
  {
    const testsupport::ScopedEnvironment language("LANGUAGE", "fr");
    // There is no fr folder under the temporary one, so nothing can be translated.
    setUpLocalization("localization-test", locale.path().string());
    EXPECT_EQ(localized("Connect"), "Connect") << "no catalogue for the language";
  }
}

// A session without LANG runs its messages in the plain C locale, where gettext ignores LANGUAGE;
// naming a language there must still bring it.
TEST(Localization, LanguageIsHonouredWhereNoLocaleIsSet) {
  const orvix::testing::TemporaryFolder locale;
  writeCatalogue(locale.path() / "de" / "LC_MESSAGES" / "localization-plain-test.mo",
                 {{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Connect", "Verbinden"}});
  // With LC_ALL, LC_MESSAGES and LANG all unset, the process falls back to the C locale, which is
  // the case under test.
  const testsupport::ScopedEnvironment all("LC_ALL", std::nullopt);
  const testsupport::ScopedEnvironment messages("LC_MESSAGES", std::nullopt);
  const testsupport::ScopedEnvironment lang("LANG", std::nullopt);
  {
    const testsupport::ScopedEnvironment language("LANGUAGE", "de");
    setUpLocalization("localization-plain-test", locale.path().string());
    EXPECT_EQ(localized("Connect"), "Verbinden");
  }
  {
    const testsupport::ScopedEnvironment language("LANGUAGE", std::nullopt);
    setUpLocalization("localization-plain-test", locale.path().string());
    EXPECT_EQ(localized("Connect"), "Connect") << "no language named, none chosen";
  }
}

// gettext answers the empty text with the catalogue's header; an empty interface text (an unset
// field, an empty error) must stay empty.
TEST(Localization, AnEmptyTextStaysEmpty) {
  const orvix::testing::TemporaryFolder locale;
  writeCatalogue(locale.path() / "de" / "LC_MESSAGES" / "localization-empty-test.mo",
                 {{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Connect", "Verbinden"}});
  const testsupport::ScopedEnvironment all("LC_ALL", "C.UTF-8");
  const testsupport::ScopedEnvironment language("LANGUAGE", "de");
  setUpLocalization("localization-empty-test", locale.path().string());
  ASSERT_EQ(localized("Connect"), "Verbinden");
  EXPECT_EQ(localized(""), "");
  // A default string_view holds no characters at all, and it must yield an empty string just as
  // the literal does.
  EXPECT_EQ(localized(std::string_view()), "");
}

}  // namespace
}  // namespace platform
