#include "ui/text/pango_text_engine.h"

#include "ui/text/text_shaper.h"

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

  std::shared_ptr<const TextLayout> shaped = shaper_->shape(key);
  ++shapedCount_;
  cache_.insert(key, shaped);
  return shaped;
}

std::shared_ptr<const TextLayout> PangoTextEngine::layoutLine(std::string_view text, Font font) {
  ++shapedCount_;
  return shaper_->shapeLine(text, font);
}

const std::string& PangoTextEngine::resolvedFamily() const {
  return shaper_->resolvedFamily();
}

}  // namespace ui
