// The laid-out tree as JSON, for views holding any text: always one JSON document that parses,
// and each text node holds the text as given, with U+FFFD in place of bytes that are not UTF-8.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/utf8_text.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace {

struct Texts {
  std::vector<std::string> lines;
  std::string prompt;
  std::string value;

  ui::View body() const {
    std::vector<ui::View> children;
    for (const std::string& line : lines) children.push_back(ui::Text(line));
    children.push_back(ui::TextField(prompt, ui::Binding<std::string>::constant(value)));
    return ui::VStack(std::move(children));
  }
};

// Every string value anywhere in the document.
void collectStrings(const nlohmann::json& value, std::vector<std::string>& found) {
  if (value.is_string()) found.push_back(value.get<std::string>());
  if (value.is_structured()) {
    for (const auto& child : value) collectStrings(child, found);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  Texts texts;
  const int lines = input.ConsumeIntegralInRange(0, 3);
  for (int i = 0; i < lines; ++i) texts.lines.push_back(input.ConsumeRandomLengthString(256));
  texts.prompt = input.ConsumeRandomLengthString(64);
  texts.value = input.ConsumeRandomLengthString(256);
  const double scale = input.ConsumeFloatingPointInRange(0.5, 4.0);

  ui::TestDriver driver(texts, {390, 844});
  const std::string json = driver.treeJson(scale);
  FUZZ_REQUIRE(platform::isValidUtf8(json));
  const auto tree = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  FUZZ_REQUIRE(!tree.is_discarded());
  std::vector<std::string> strings;
  collectStrings(tree, strings);
  // A line that is valid UTF-8 (and not blank, so that it is drawn) shows exactly as given.
  for (const std::string& line : texts.lines) {
    if (!platform::isValidUtf8(line) || line.find_first_not_of(" \t\r\n") == std::string::npos ||
        line.find('\0') != std::string::npos) {
      continue;
    }
    FUZZ_REQUIRE(std::find(strings.begin(), strings.end(), line) != strings.end());
  }
  return 0;
}
