#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/text/text_layout.h"
#include "ui/text/text_layout_cache.h"

namespace ui {

class TextShaper;

// The toolkit's TextEngine: pango with the system face, behind a bounded cache of shaped layouts.
// TextEngine::shared() is one of these; tests and tools may make their own (each with its own
// font map, context and cache). Main thread only.
//
// A request at a finite width that is at least the text's unconstrained width is answered with
// the unconstrained layout when that is cached, without shaping: such a width changes nothing.
class PangoTextEngine final : public TextEngine {
 public:
  static constexpr size_t defaultCacheCapacity = 2000;

  explicit PangoTextEngine(size_t cacheCapacity = defaultCacheCapacity);
  ~PangoTextEngine() override;
  PangoTextEngine(const PangoTextEngine&) = delete;
  PangoTextEngine& operator=(const PangoTextEngine&) = delete;

  std::shared_ptr<const TextLayout> layout(std::string_view text, Font font,
                                           std::optional<double> width, int lineLimit,
                                           TextAlignment alignment) override;
  std::shared_ptr<const TextLayout> layoutLine(std::string_view text, Font font) override;
  size_t shapedCount() const override { return shapedCount_; }

  // The family fontconfig gave for the system face: "Inter" unless it is not installed.
  const std::string& resolvedFamily() const;

 private:
  // `key` at width zero laid out a word at a time, from the cache where it can; null when the
  // text cannot be cut into words that way.
  std::shared_ptr<const TextLayout> zeroWidthByWords(const TextLayoutKey& key);

  std::unique_ptr<const TextShaper> shaper_;
  TextLayoutCache cache_;
  size_t shapedCount_ = 0;
};

}  // namespace ui
