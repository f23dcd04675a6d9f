#pragma once

#include <cstdint>
#include <optional>

namespace ui {

// The modifiers a Wayland keyboard's state holds, by their xkb names.
struct WaylandModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool logo = false;
};

// The SDL keycode for an xkb keysym, for the keys the window host hands on as key presses
// (editing keys, Tab, Return, Escape, Space, and letters for shortcuts); nothing for others,
// whose text arrives as text input. Letters come lower-case whatever Shift did to them, as SDL
// names keys.
std::optional<std::int32_t> sdlKeycodeForKeysym(std::uint32_t keysym);
// SDL's KMOD_* bits for the held modifiers (the left-hand ones, which SDL's key mapping treats as
// either hand's).
std::uint16_t sdlModifiers(WaylandModifiers held);

// Whether text a key typed may be handed on as text input: printable characters only, never
// the control characters that Return, Tab, Backspace or Ctrl combinations produce.
bool isTypedText(const char* utf8);

}  // namespace ui
