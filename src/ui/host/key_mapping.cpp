#include "ui/host/key_mapping.h"

#include <SDL.h>

#include <string>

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
  if (name.empty()) return std::nullopt;
  std::string written(name);
  // Letter keys' codes are the lower-case letters, whichever way the name is written.
  if (written.size() == 1 && written[0] >= 'A' && written[0] <= 'Z') written[0] += 'a' - 'A';
  const SDL_Keycode keycode = SDL_GetKeyFromName(written.c_str());
  if (keycode == SDLK_UNKNOWN) return std::nullopt;
  return keyPressFromSDL(keycode, modifiers);
}

}  // namespace ui
