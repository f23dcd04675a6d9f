#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "ui/core/color.h"
#include "ui/core/font.h"
#include "ui/layout/environment_values.h"
#include "ui/layout/identity.h"
#include "ui/text/text_layout.h"

namespace ui {

enum class ButtonStyle { automatic, plain };

// The keyboard a text input asks the host for. A hint only: it never filters what reaches the
// field (pasted text arrives unchanged).
enum class KeyboardType { defaultKeyboard, numberPad, decimalPad, emailAddress, phonePad };

// Values that flow down the tree from where a modifier sets them to every view below.
struct Environment {
  // The font as drawn: a text style arrives here already at `textScale`.
  Font font = Font::style(TextStyle::body);
  // The reader's text size as a factor of the text styles' sizes (1: as designed). Set for the
  // whole window by the runtime; fonts set below take it as they are set.
  double textScale = 1;
  std::optional<Color> foreground;  // nothing: the scheme's primary label colour
  ColorScheme colorScheme = ColorScheme::light;
  ButtonStyle buttonStyle = ButtonStyle::automatic;
  int lineLimit = 0;  // 0: no limit
  TextAlignment textAlignment = TextAlignment::leading;
  KeyboardType keyboard = KeyboardType::defaultKeyboard;
  bool privacySensitive = false;
  // Closes the presentation (sheet) this view is shown in; empty outside a presentation.
  std::function<void()> dismiss;
  // The innermost vertical scroll view this view scrolls in, if any: lazy stacks read its offset
  // while building, to build the rows that will be visible.
  std::optional<Identity> verticalScrollView;
  // The app's own values (its palette, its services): set with View::environment(value), read in a
  // body with ui::environment<T>(). Sheets presented below a view see the values it sees.
  EnvironmentValues values;

  // The colour text and icons take when nothing set one.
  Color primaryLabel() const {
    return colorScheme == ColorScheme::dark ? Color::white() : Color::black();
  }
  Color resolvedForeground() const { return foreground.value_or(primaryLabel()); }
  // The system tint that default-style buttons and links give labels without their own colour.
  Color tint() const {
    return colorScheme == ColorScheme::dark ? Color{0.04, 0.52, 1.0, 1} : Color{0.0, 0.48, 1.0, 1};
  }
};

using EnvironmentPtr = std::shared_ptr<const Environment>;

}  // namespace ui
