#include "ui/text/text_layout_key.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ui {

TextLayoutKey TextLayoutKey::make(std::string_view text, Font font, std::optional<double> width,
                                  int lineLimit, TextAlignment alignment) {
  double normalizedWidth = infinity;
  if (width && *width < unboundedWidth) {  // false for NaN and infinity
    // Adding +0.0 turns -0.0 into 0.0, so both hash alike.
    normalizedWidth = std::max(0.0, *width) + 0.0;
  }
  const bool drawable = std::isfinite(font.size) && font.size > 0;
  return {
      text,     drawable ? font.size : 0.0, font.weight, normalizedWidth, std::max(0, lineLimit),
      alignment};
}

size_t TextLayoutKeyHash::operator()(const TextLayoutKey& key) const {
  size_t hash = std::hash<std::string_view>{}(key.text);
  const auto mix = [&hash](size_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  };
  mix(std::hash<double>{}(key.fontSize));
  mix(static_cast<size_t>(key.weight));
  mix(std::hash<double>{}(key.width));
  mix(static_cast<size_t>(key.lineLimit));
  mix(static_cast<size_t>(key.alignment));
  return hash;
}

}  // namespace ui
