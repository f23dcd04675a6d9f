// A text field driven by random editing: keys with and without shift, typed and composed text,
// taps, and its text changed from outside. The text stays valid UTF-8 (everything typed is), and
// text typed at the caret always lands on a grapheme boundary of what was there.
#include <fuzzer/FuzzedDataProvider.h>
#include <pango/pango.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/utf8_text.h"
#include "ui/testing/test_driver.h"
#include "ui/ui.h"

namespace {

// Typed to find where the caret is: a character that forms a grapheme of its own.
const std::string probe = "\U0001F9EA";

struct Field {
  std::shared_ptr<std::string> text;

  ui::View body() const {
    return ui::VStack(
        {ui::TextField("Field", ui::Binding<std::string>([text = text] { return *text; },
                                                         [text = text](std::string value) {
                                                           *text = std::move(value);
                                                         })),
         ui::Text("below")});
  }
};

// Byte offsets of `text` where a grapheme may start or end, by Pango's segmentation.
std::vector<bool> graphemeBoundaries(const std::string& text) {
  const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
  std::vector<PangoLogAttr> attributes(static_cast<size_t>(characters) + 1);
  pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1,
                      pango_language_from_string("en"), attributes.data(),
                      static_cast<int>(attributes.size()));
  std::vector<bool> boundary(text.size() + 1, false);
  size_t offset = 0;
  for (glong i = 0; i <= characters; ++i) {
    boundary[offset] = attributes[static_cast<size_t>(i)].is_cursor_position;
    if (offset < text.size()) {
      offset = static_cast<size_t>(g_utf8_next_char(text.data() + offset) - text.data());
    }
  }
  return boundary;
}

std::string validText(FuzzedDataProvider& input, size_t longest) {
  std::string text = input.ConsumeRandomLengthString(longest);
  if (!platform::isValidUtf8(text)) text = "e\u0301";
  // GLib and Pango end text at a NUL byte, so the boundaries would be of a shorter text.
  std::replace(text.begin(), text.end(), '\0', '0');
  // The probe must stay findable.
  for (size_t at; (at = text.find(probe)) != std::string::npos;) text.erase(at, probe.size());
  return text;
}

// Types the probe at the caret and checks where it landed, then puts the text back.
void checkCaret(ui::TestDriver& driver, const std::shared_ptr<std::string>& text) {
  driver.runtime().textComposition("", 0);
  driver.runtime().update();
  const std::string before = *text;
  driver.runtime().textInput(probe);
  driver.runtime().update();
  const std::string after = *text;
  FUZZ_REQUIRE(platform::isValidUtf8(after));
  const size_t at = after.find(probe);
  if (at == std::string::npos) return;  // the field was not focused
  // Whatever was selected was replaced: what stays before and after the probe is the text's
  // own start and end.
  const std::string head = after.substr(0, at);
  const std::string tail = after.substr(at + probe.size());
  FUZZ_REQUIRE(before.starts_with(head) && before.ends_with(tail) &&
               head.size() + tail.size() <= before.size());
  const std::vector<bool> boundary = graphemeBoundaries(before);
  if (!boundary[head.size()] || !boundary[before.size() - tail.size()]) {
    std::fprintf(stderr, "typed between bytes %zu and %zu of:", head.size(),
                 before.size() - tail.size());
    for (const char c : before) std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
  }
  FUZZ_REQUIRE(boundary[head.size()] && boundary[before.size() - tail.size()]);
  *text = before;
  driver.runtime().invalidate();
  driver.runtime().update();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // Focused while empty, where the placeholder shows to be tapped; then given its first text.
  const auto text = std::make_shared<std::string>();
  ui::TestDriver driver(Field{text}, {390, 200});
  FUZZ_REQUIRE(driver.tap("Field"));
  *text = validText(input, 64);
  driver.runtime().invalidate();
  driver.runtime().update();

  for (int step = 0; step < 32 && input.remaining_bytes() > 0; ++step) {
    switch (input.ConsumeIntegralInRange(0, 5)) {
      case 0:
      case 1: {
        const auto key =
            static_cast<ui::Key>(input.ConsumeIntegralInRange(0, static_cast<int>(ui::Key::paste)));
        driver.runtime().key(key, {.shift = input.ConsumeBool()});
        break;
      }
      case 2:
        driver.runtime().textInput(validText(input, 16));
        break;
      case 3: {
        const std::string composed = validText(input, 16);
        driver.runtime().textComposition(
            composed, input.ConsumeIntegralInRange(-2, static_cast<int>(composed.size()) + 2));
        break;
      }
      case 4:
        driver.tapAt({input.ConsumeFloatingPointInRange(0.0, 390.0),
                      input.ConsumeFloatingPointInRange(0.0, 200.0)});
        break;
      case 5:
        *text = validText(input, 32);  // a change from outside the field
        driver.runtime().invalidate();
        break;
    }
    driver.runtime().update();
    FUZZ_REQUIRE(platform::isValidUtf8(*text));
    checkCaret(driver, text);
  }
  return 0;
}
