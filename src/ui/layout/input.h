#pragma once

namespace ui {

// Editing and navigation keys a focused text field understands, and the keys that move and use
// keyboard focus (Tab, Return, Space, Escape). Printable text arrives through text input events
// instead; Space reaches a field that way too.
enum class Key {
  left,
  right,
  home,
  end,
  backspace,
  deleteForward,
  selectAll,
  copy,
  cut,
  paste,
  enter,
  escape,
  tab,
  space
};

struct KeyModifiers {
  bool shift = false;
};

}  // namespace ui
