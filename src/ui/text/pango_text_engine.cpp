#include "ui/text/pango_text_engine.h"

#include "ui/text/text_shaper.h"
#include "ui/text/word_pieces.h"

namespace ui {

PangoTextEngine::PangoTextEngine(size_t cacheCapacity)
    : shaper_(std::make_unique<const TextShaper>()), cache_(cacheCapacity) {}

PangoTextEngine::~PangoTextEngine() = default;

std::shared_ptr<const TextLayout> PangoTextEngine::layout(std::string_view text, Font font,
                                                          std::optional<double> width,
                                                          int lineLimit, TextAlignment alignment) {
  const TextLayoutKey key = TextLayoutKey::make(text, font, width, lineLimit, alignment);
  if (auto cached = cache_.find(key)) return cached;

  if (key.constrained()) {
    TextLayoutKey unconstrained = key;
    unconstrained.width = infinity;
    auto natural = cache_.find(unconstrained);
    if (natural && natural->size().width <= key.width) {
      cache_.insert(key, natural);
      return natural;
    }
  }

  std::shared_ptr<const TextLayout> shaped = zeroWidthByWords(key);
  if (!shaped) shaped = shaper_->shape(key);
  ++shapedCount_;
  cache_.insert(key, shaped);
  return shaped;
}

// Stacks probe a child at width zero to learn how far it shrinks, so each new row of a list asks
// for its texts at width zero once. Pango lays a text out at width zero a line at a time, shaping
// all that is left of the text for every line; word by word the same lines cost a fraction of
// that, and the words shared by many rows ("ZAR ", "pending") come from the cache.
std::shared_ptr<const TextLayout> PangoTextEngine::zeroWidthByWords(const TextLayoutKey& key) {
  if (key.width != 0 || key.lineLimit != 0) return nullptr;
  const std::vector<std::string_view> words = wordPieces(key.text);
  if (words.empty()) return nullptr;
  std::vector<std::shared_ptr<const PangoTextLayout>> pieces;
  pieces.reserve(words.size());
  for (const std::string_view word : words) {
    // Every layout this engine makes is a pango one.
    pieces.push_back(std::static_pointer_cast<const PangoTextLayout>(
        layout(word, key.font(), 0.0, 0, key.alignment)));
  }
  return shaper_->stack(key, pieces);
}

std::shared_ptr<const TextLayout> PangoTextEngine::layoutLine(std::string_view text, Font font) {
  ++shapedCount_;
  return shaper_->shapeLine(text, font);
}

const std::string& PangoTextEngine::resolvedFamily() const {
  return shaper_->resolvedFamily();
}

}  // namespace ui
