/*
 * Maps xkb keysyms and modifier flags onto SDL keycodes and KMOD bits, and checks whether typed
 * UTF-8 may become text input. The seat's key handler calls all three for each key press and
 * repeat.
 */
#include "ui/host/wayland_keys.h"

#include <SDL.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace ui {

std::optional<std::int32_t> sdlKeycodeForKeysym(std::uint32_t keysym) {
  switch (keysym) {
    // Keypad variants give the same SDL key as the main keys, except keypad Enter, which stays
    // distinct.
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left:
      return SDLK_LEFT;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right:
      return SDLK_RIGHT;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up:
      return SDLK_UP;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down:
      return SDLK_DOWN;
    case XKB_KEY_Home:
    case XKB_KEY_KP_Home:
      return SDLK_HOME;
    case XKB_KEY_End:
    case XKB_KEY_KP_End:
      return SDLK_END;
    case XKB_KEY_BackSpace:
      return SDLK_BACKSPACE;
    case XKB_KEY_Delete:
    case XKB_KEY_KP_Delete:
      return SDLK_DELETE;
    case XKB_KEY_Return:
      return SDLK_RETURN;
    case XKB_KEY_KP_Enter:
      return SDLK_KP_ENTER;
    case XKB_KEY_Escape:
      return SDLK_ESCAPE;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:  // Shift+Tab as most layouts produce it
      return SDLK_TAB;
    case XKB_KEY_space:
      return SDLK_SPACE;
    default:
      break;
  }
  // Lower-case letter keysyms equal SDL's letter keycodes and pass through unchanged. Upper-case
  // ones are shifted down: XKB_KEY_B (0x42) becomes 0x62, SDLK_b.
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return static_cast<std::int32_t>(keysym);
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) {
    return static_cast<std::int32_t>(keysym - XKB_KEY_A + XKB_KEY_a);
  }
  return std::nullopt;
}

std::uint16_t sdlModifiers(WaylandModifiers held) {
  // Only left-hand bits are ever set.
  std::uint16_t bits = KMOD_NONE;
  if (held.shift) bits |= KMOD_LSHIFT;
  if (held.ctrl) bits |= KMOD_LCTRL;
  if (held.alt) bits |= KMOD_LALT;
  if (held.logo) bits |= KMOD_LGUI;
  return bits;
}

bool isTypedText(const char* utf8) {
  if (utf8 == nullptr || *utf8 == '\0') return false;
  for (const char* c = utf8; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    // Bytes of 0x80 and above pass, so multibyte UTF-8 such as "é" counts as typed. "\r", "\t" and
    // DEL do not.
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace ui
