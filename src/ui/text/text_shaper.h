#pragma once

#include <pango/pango.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/text/gobject_ptr.h"
#include "ui/text/pango_text_layout.h"
#include "ui/text/text_layout_key.h"

namespace ui {

// Turns requests into pango layouts of the system face. Owns the one font map and context of an
// engine; main thread only.
//
// Measurements never depend on the scale the text is later drawn at: the context maps one pango
// point to one ui point (resolution 72), hints neither outlines nor metrics, and keeps glyph
// positions fractional. Sizes are exact multiples of 1/1024 point (pango's unit). A word broken
// across lines gets no hyphen, as on phones.
class TextShaper {
 public:
  TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  std::shared_ptr<const PangoTextLayout> shape(const TextLayoutKey& key) const;
  // The layout of `key` made of `pieces` stacked top to bottom: layouts of consecutive parts of
  // `key.text`, each of one block, whose lines are exactly the lines `shape(key)` would have.
  std::shared_ptr<const PangoTextLayout> stack(
      const TextLayoutKey& key,
      const std::vector<std::shared_ptr<const PangoTextLayout>>& pieces) const;
  // One line for editing (TextEngine::layoutLine): one paragraph, never wrapped or cut.
  std::shared_ptr<const PangoTextLayout> shapeLine(std::string_view text, Font font) const;

  // The family fontconfig gave for the system face: "Inter" unless it is not installed.
  const std::string& resolvedFamily() const { return resolvedFamily_; }

 private:
  struct Settings {
    const PangoFontDescription* font;
    int width;  // pango units; -1 for none
    int lineLimit;
    PangoAlignment alignment;
    bool singleParagraph = false;  // line breaks drawn as symbols, all on one line
  };

  struct Shaped {
    std::vector<GObjectPtr<PangoLayout>> blocks;  // top to bottom
    bool truncated = false;
  };

  GObjectPtr<PangoLayout> makeLayout(std::string_view text, const Settings& settings) const;
  Shaped limitLines(std::string_view text, const Settings& settings,
                    GObjectPtr<PangoLayout> whole) const;

  GObjectPtr<PangoFontMap> fontMap_;
  GObjectPtr<PangoContext> context_;
  AttrListPtr attributes_;  // shared by every layout; pango only reads it
  std::string resolvedFamily_;
};

}  // namespace ui
