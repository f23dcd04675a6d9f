#pragma once

namespace ui {

// Editing and navigation keys a focused text field understands. Printable text arrives through
// text input events instead.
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
  tab
};

struct KeyModifiers {
  bool shift = false;
};

}  // namespace ui
