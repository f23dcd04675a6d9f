#pragma once

namespace ui {

// Weights as CSS / OpenType numbers, so they map straight onto the face's own weights.
enum class FontWeight : int {
  regular = 400,
  medium = 500,
  semibold = 600,
  bold = 700,
  heavy = 800,
  black = 900,
};

// The dynamic text styles, each a size and a default weight.
enum class TextStyle { title, title2, title3, headline, body, subheadline, caption };

// The system face (Inter) at a size in points and a weight. A font from a text style follows the
// reader's text size (see Environment::textScale); a system font of a given size stays that size.
struct Font {
  double size = 17;
  FontWeight weight = FontWeight::regular;
  bool followsTextScale = false;

  static constexpr Font system(double size, FontWeight weight = FontWeight::regular) {
    return {size, weight};
  }
  // Type scale: title 28, title2 22, title3 20, headline 17 semibold, body 17, subheadline 15,
  // caption 12.
  static constexpr Font style(TextStyle style) {
    switch (style) {
      case TextStyle::title:
        return {28, FontWeight::regular, true};
      case TextStyle::title2:
        return {22, FontWeight::regular, true};
      case TextStyle::title3:
        return {20, FontWeight::regular, true};
      case TextStyle::headline:
        return {17, FontWeight::semibold, true};
      case TextStyle::body:
        return {17, FontWeight::regular, true};
      case TextStyle::subheadline:
        return {15, FontWeight::regular, true};
      case TextStyle::caption:
        return {12, FontWeight::regular, true};
    }
    return {};
  }
  constexpr Font weighted(FontWeight w) const { return {size, w, followsTextScale}; }
  // This font at the reader's text size: a text style's size times `factor`, a fixed size as is.
  constexpr Font atTextScale(double factor) const {
    return followsTextScale ? Font{size * factor, weight, true} : *this;
  }
  // Equal when they draw the same: whether the size follows the text scale matters only where a
  // view sets the font (it is applied there), not to the text it draws.
  constexpr bool operator==(const Font& other) const {
    return size == other.size && weight == other.weight;
  }
};

}  // namespace ui
