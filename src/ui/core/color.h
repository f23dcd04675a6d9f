#pragma once

#include <string>

namespace ui {

// An sRGB colour with straight (not premultiplied) alpha, components in 0...1.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static constexpr Color rgb(double r, double g, double b) { return {r, g, b, 1}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // The same colour with its alpha multiplied by `factor`.
  constexpr Color opacity(double factor) const { return {red, green, blue, alpha * factor}; }

  constexpr bool operator==(const Color&) const = default;

  // "#rrggbbaa", each component rounded to the nearest of 0...255.
  std::string hex() const;
};

enum class ColorScheme { light, dark };

}  // namespace ui
