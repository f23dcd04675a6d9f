// The rules of the native Wayland window that need no compositor: when it is chosen, which keys
// it hands on, what a field tells an input method, and how committed text is cut for SDL's events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>
#include <string>
#include <vector>

#include "text-input-unstable-v3-client-protocol.h"
#include "ui/host/key_mapping.h"
#include "ui/host/wayland_choice.h"
#include "ui/host/wayland_keys.h"
#include "ui/host/wayland_text_input.h"

namespace ui {
namespace {

TEST(WaylandChoice, NativeWhereACompositorIsNamedAndNoOtherDriverIsForced) {
  const struct {
    const char* driver;
    const char* display;
    const char* socket;
    bool native;
  } cases[] = {
      {nullptr, "wayland-0", nullptr, true},
      {"", "wayland-0", nullptr, true},
      {"wayland", "wayland-0", nullptr, true},
      {"wayland,x11", "wayland-0", nullptr, true},
      {nullptr, nullptr, "5", true},
      {"x11", "wayland-0", nullptr, false},
      {"x11,wayland", "wayland-0", nullptr, false},
      {"offscreen", "wayland-0", nullptr, false},
      {"dummy", "wayland-0", nullptr, false},
      {nullptr, nullptr, nullptr, false},
      {"wayland", "", nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nativeWaylandChosen(c.driver, c.display, c.socket), c.native)
        << (c.driver ? c.driver : "(unset)") << " / " << (c.display ? c.display : "(unset)");
  }
}

// Keys from the compositor's keymap reach the toolkit as the same presses SDL's keys make.
TEST(WaylandKeys, KeysymsBecomeTheTookitsKeysWithTheirModifiers) {
  const struct {
    std::uint32_t keysym;
    WaylandModifiers held;
    std::optional<Key> expected;
    bool shift;
  } cases[] = {
      {XKB_KEY_BackSpace, {}, Key::backspace, false},
      {XKB_KEY_Delete, {}, Key::deleteForward, false},
      {XKB_KEY_KP_Delete, {}, Key::deleteForward, false},
      {XKB_KEY_Left, {.shift = true}, Key::left, true},
      {XKB_KEY_Right, {}, Key::right, false},
      {XKB_KEY_Home, {.shift = true}, Key::home, true},
      {XKB_KEY_End, {}, Key::end, false},
      {XKB_KEY_Return, {}, Key::enter, false},
      {XKB_KEY_KP_Enter, {}, Key::enter, false},
      {XKB_KEY_Escape, {}, Key::escape, false},
      {XKB_KEY_Tab, {}, Key::tab, false},
      {XKB_KEY_ISO_Left_Tab, {.shift = true}, Key::tab, true},
      {XKB_KEY_space, {}, Key::space, false},
      {XKB_KEY_a, {.ctrl = true}, Key::selectAll, false},
      {XKB_KEY_X, {.shift = true, .ctrl = true}, Key::cut, true},
      {XKB_KEY_v, {.logo = true}, Key::paste, false},
      {XKB_KEY_c, {.ctrl = true}, Key::copy, false},
      {XKB_KEY_v, {.ctrl = true, .alt = true}, std::nullopt, false},  // AltGr types, not pastes
      {XKB_KEY_v, {}, std::nullopt, false},                           // text, not a key
      {XKB_KEY_eacute, {}, std::nullopt, false},
      {XKB_KEY_F5, {}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    std::optional<KeyPress> press;
    if (const auto keycode = sdlKeycodeForKeysym(c.keysym)) {
      press = keyPressFromSDL(*keycode, sdlModifiers(c.held));
    }
    ASSERT_EQ(press.has_value(), c.expected.has_value()) << std::hex << c.keysym;
    if (!press) continue;
    EXPECT_EQ(press->key, *c.expected) << std::hex << c.keysym;
    EXPECT_EQ(press->modifiers.shift, c.shift) << std::hex << c.keysym;
  }
}

TEST(WaylandKeys, OnlyPrintableTextIsTyped) {
  EXPECT_TRUE(isTypedText("a"));
  EXPECT_TRUE(isTypedText("é"));
  EXPECT_TRUE(isTypedText(" "));
  EXPECT_FALSE(isTypedText(""));
  EXPECT_FALSE(isTypedText(nullptr));
  EXPECT_FALSE(isTypedText("\r"));
  EXPECT_FALSE(isTypedText("\t"));
  EXPECT_FALSE(isTypedText("\b"));
  EXPECT_FALSE(isTypedText("\x7f"));
  EXPECT_FALSE(isTypedText("\x01"));  // Ctrl+A
}

// An on-screen keyboard shows the layout the focused field wants.
TEST(WaylandTextInputContent, EachKeyboardKindAnnouncesItsPurpose) {
  const struct {
    KeyboardType keyboard;
    std::uint32_t purpose;
  } cases[] = {
      {KeyboardType::defaultKeyboard, ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL},
      {KeyboardType::numberPad, ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_DIGITS},
      {KeyboardType::decimalPad, ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NUMBER},
      {KeyboardType::emailAddress, ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_EMAIL},
      {KeyboardType::phonePad, ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_PHONE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textInputContent(c.keyboard).purpose, c.purpose) << static_cast<int>(c.keyboard);
  }
  EXPECT_EQ(
      textInputContent(KeyboardType::numberPad).hint & ZWP_TEXT_INPUT_V3_CONTENT_HINT_SPELLCHECK,
      0u)
      << "no spelling help for amounts";
}

// Committed text longer than one SDL text event goes in pieces that each end on a character, and
// what is no UTF-8 never reaches a field.
TEST(WaylandTextInputContent, CommittedTextIsCutOnCharactersAndMadeValid) {
  const struct {
    std::string text;
    std::size_t maxBytes;
    std::vector<std::string> pieces;
  } cases[] = {
      {"", 31, {}},
      {"hello", 31, {"hello"}},
      {"abcdef", 4, {"abcd", "ef"}},
      {"aé€b", 4, {"aé", "€b"}},  // 1+2 bytes, then 3+1: never a split character
      {"😀😀", 4, {"😀", "😀"}},
      {"a\xff"
       "b",
       31,
       {"a\xEF\xBF\xBD"
        "b"}},
      {"\xe2\x82", 31, {"\xEF\xBF\xBD\xEF\xBF\xBD"}},  // a character cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textInputPieces(c.text, c.maxBytes), c.pieces) << c.text;
  }
}

TEST(WaylandTextInputContent, PreeditCursorsCountCharactersNotBytes) {
  EXPECT_EQ(characterCount("héllo", 0), 0);
  EXPECT_EQ(characterCount("héllo", 3), 2);
  EXPECT_EQ(characterCount("héllo", 6), 5);
  EXPECT_EQ(characterCount("héllo", 100), 5);
}

}  // namespace
}  // namespace ui
