#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "ui/core/font.h"
#include "ui/core/geometry.h"
#include "ui/text/text_layout.h"

namespace ui {

// Everything a text's layout depends on, normalised so that requests which must lay out alike
// compare equal: no width, an infinite or NaN width and any width past `unboundedWidth` are all
// "unconstrained"; negative widths are 0; a negative line limit is 0 (no limit); a font size that
// is not a positive finite number is 0 (the text draws nothing).
//
// `text` only views the characters. The caller keeps them alive while the key is in use; the
// cache points its stored keys into the text of the layout it stores.
struct TextLayoutKey {
  // Wider than any screen; also keeps widths within pango's integer units.
  static constexpr double unboundedWidth = 1e6;

  std::string_view text;
  double fontSize = 0;
  FontWeight weight = FontWeight::regular;
  double width = infinity;  // infinity: unconstrained
  int lineLimit = 0;        // 0: no limit
  TextAlignment alignment = TextAlignment::leading;

  static TextLayoutKey make(std::string_view text, Font font, std::optional<double> width,
                            int lineLimit, TextAlignment alignment);

  bool constrained() const { return width != infinity; }
  Font font() const { return {fontSize, weight}; }
  bool operator==(const TextLayoutKey&) const = default;
};

struct TextLayoutKeyHash {
  size_t operator()(const TextLayoutKey& key) const;
};

}  // namespace ui
