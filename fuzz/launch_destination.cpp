// Launch routing and title case: any command line opens some screen, and a screen other than
// Home only when the value after the first flag title-cases to its name. Title case keeps text
// valid UTF-8, keeps bytes that are not, and on ASCII is the plain rule, checked independently.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_arguments.h"
#include "fuzz_check.h"
#include "platform/utf8_text.h"
#include "services/destination.h"

namespace {

bool space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string asciiTitleCased(const std::string& text) {
  std::string cased = text;
  bool wordStart = true;
  for (char& c : cased) {
    if (space(c)) {
      wordStart = true;
      continue;
    }
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!wordStart && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    wordStart = false;
  }
  return cased;
}

bool ascii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> arguments = fuzzedArguments(data, size);
  const orvix::Destination opened = orvix::Destination::launchDestination(arguments);

  const auto flag = std::find(arguments.begin(), arguments.end(), "-orvixDestination");
  const bool hasValue = flag != arguments.end() && std::next(flag) != arguments.end();
  FUZZ_REQUIRE(hasValue || opened == orvix::Destination::home);
  if (hasValue) {
    const std::string& value = *std::next(flag);
    const std::string cased = platform::titleCased(value);
    FUZZ_REQUIRE(opened == orvix::Destination::home || cased == opened.rawValue());
    FUZZ_REQUIRE(cased != "Home" || opened == orvix::Destination::home);
    const auto named = orvix::Destination::fromRawValue(cased);
    FUZZ_REQUIRE(!named || *named == opened);
  }

  for (const std::string& text : arguments) {
    const std::string cased = platform::titleCased(text);
    FUZZ_REQUIRE(platform::isValidUtf8(text) == platform::isValidUtf8(cased));
    FUZZ_REQUIRE(!ascii(text) || cased == asciiTitleCased(text));
  }
  return 0;
}
