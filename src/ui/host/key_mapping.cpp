#include "ui/host/key_mapping.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

namespace ui {

std::optional<KeyPress> keyPressFromSDL(std::int32_t keycode, std::uint16_t modifiers) {
  const KeyModifiers held{.shift = (modifiers & KMOD_SHIFT) != 0};
  const bool command = (modifiers & (KMOD_CTRL | KMOD_GUI)) != 0 && (modifiers & KMOD_ALT) == 0;
  if (command) {
    switch (keycode) {
      case SDLK_a:
        return KeyPress{Key::selectAll, held};
      case SDLK_c:
        return KeyPress{Key::copy, held};
      case SDLK_x:
        return KeyPress{Key::cut, held};
      case SDLK_v:
        return KeyPress{Key::paste, held};
      default:
        break;
    }
  }
  switch (keycode) {
    case SDLK_LEFT:
      return KeyPress{Key::left, held};
    case SDLK_RIGHT:
      return KeyPress{Key::right, held};
    case SDLK_UP:
    case SDLK_HOME:
      return KeyPress{Key::home, held};
    case SDLK_DOWN:
    case SDLK_END:
      return KeyPress{Key::end, held};
    case SDLK_BACKSPACE:
      return KeyPress{Key::backspace, held};
    case SDLK_DELETE:
      return KeyPress{Key::deleteForward, held};
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyPress{Key::enter, held};
    case SDLK_ESCAPE:
      return KeyPress{Key::escape, held};
    case SDLK_TAB:
      return KeyPress{Key::tab, held};
    case SDLK_SPACE:
      return KeyPress{Key::space, held};
    default:
      return std::nullopt;
  }
}

namespace {

// SDL's names of the keys keyPressFromSDL handles. Reading them here rather than asking SDL keeps
// the tools that only name keys (the preview) from loading SDL and everything it pulls in.
struct NamedKey {
  std::string_view name;
  SDL_Keycode keycode;
};
constexpr NamedKey namedKeys[] = {
    {"Left", SDLK_LEFT},
    {"Right", SDLK_RIGHT},
    {"Up", SDLK_UP},
    {"Down", SDLK_DOWN},
    {"Home", SDLK_HOME},
    {"End", SDLK_END},
    {"Backspace", SDLK_BACKSPACE},
    {"Delete", SDLK_DELETE},
    {"Return", SDLK_RETURN},
    {"Keypad Enter", SDLK_KP_ENTER},
    {"Escape", SDLK_ESCAPE},
    {"Tab", SDLK_TAB},
    {"Space", SDLK_SPACE},
    {"A", SDLK_a},
    {"C", SDLK_c},
    {"X", SDLK_x},
    {"V", SDLK_v},
};

// SDL compares key names without regard to ASCII letter case.
bool sameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<KeyPress> keyPressNamed(std::string_view name) {
  std::uint16_t modifiers = KMOD_NONE;
  for (;;) {
    if (name.starts_with("Shift+")) {
      modifiers |= KMOD_SHIFT;
      name.remove_prefix(6);
    } else if (name.starts_with("Ctrl+")) {
      modifiers |= KMOD_CTRL;
      name.remove_prefix(5);
    } else {
      break;
    }
  }
  const auto key = std::find_if(std::begin(namedKeys), std::end(namedKeys),
                                [&](const NamedKey& k) { return sameName(k.name, name); });
  if (key == std::end(namedKeys)) return std::nullopt;
  return keyPressFromSDL(key->keycode, modifiers);
}

}  // namespace ui
