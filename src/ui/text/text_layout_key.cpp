#include "ui/text/text_layout_key.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "ui/core/hash.h"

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
  std::uint64_t hash = std::hash<std::string_view>{}(key.text);
  hash = hashCombine(hash, std::hash<double>{}(key.fontSize));
  hash = hashCombine(hash, static_cast<std::uint64_t>(key.weight));
  hash = hashCombine(hash, std::hash<double>{}(key.width));
  hash = hashCombine(hash, static_cast<std::uint64_t>(key.lineLimit));
  hash = hashCombine(hash, static_cast<std::uint64_t>(key.alignment));
  return static_cast<size_t>(hash);
}

}  // namespace ui
