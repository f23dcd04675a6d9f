#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "ui/host/key_mapping.h"

namespace ui {
namespace {

// keyPressNamed reads key names without SDL; it must read every name exactly as SDL would, in
// any letter case and with either modifier before it.
TEST(KeyNames, EveryNameSDLKnowsReadsAsSDLReadsIt) {
  std::vector<std::string> names;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const std::string name = SDL_GetKeyName(SDL_SCANCODE_TO_KEYCODE(scancode));
    if (!name.empty()) names.push_back(name);
  }
  for (char letter = 'a'; letter <= 'z'; ++letter) names.emplace_back(1, letter);
  names.insert(names.end(), {"Keypad Enter", "Return", "Space", "Tab", "Escape", "Enter",
                             "KP_Enter", "Hyper", "Backspace "});

  int handled = 0;
  for (const std::string& written : names) {
    std::string upper = written;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string lower = written;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& name : {written, upper, lower}) {
      const struct {
        std::string prefix;
        std::uint16_t modifiers;
      } prefixes[] = {{"", KMOD_NONE}, {"Shift+", KMOD_SHIFT}, {"Ctrl+", KMOD_CTRL}};
      for (const auto& p : prefixes) {
        SCOPED_TRACE(p.prefix + name);
        const SDL_Keycode keycode = SDL_GetKeyFromName(name.c_str());
        const std::optional<KeyPress> expected =
            keycode == SDLK_UNKNOWN ? std::nullopt : keyPressFromSDL(keycode, p.modifiers);
        const std::optional<KeyPress> read = keyPressNamed(p.prefix + name);
        ASSERT_EQ(read.has_value(), expected.has_value());
        if (!read) continue;
        ++handled;
        EXPECT_EQ(read->key, expected->key);
        EXPECT_EQ(read->modifiers.shift, expected->modifiers.shift);
      }
    }
  }
  EXPECT_GT(handled, 0);
}

}  // namespace
}  // namespace ui
