#pragma once

#include <pango/pango.h>

#include <string>
#include <vector>

#include "ui/text/gobject_ptr.h"
#include "ui/text/text_layout.h"

namespace ui {

// One pango layout of a text and where its origin sits relative to the text's top-left corner.
// A text is normally one block; a line limit that cuts between paragraphs makes two (see
// TextShaper).
struct TextBlock {
  GObjectPtr<PangoLayout> layout;
  Point offset;
};

// A text shaped by pango. The blocks are fully laid out when this is made and never changed
// afterwards, so one layout can be measured and drawn any number of times.
class PangoTextLayout final : public TextLayout {
 public:
  struct Metrics {
    Size size;
    int lineCount = 0;
    bool truncated = false;
    double firstBaseline = 0;
  };

  PangoTextLayout(std::string text, Font font, std::vector<TextBlock> blocks, Metrics metrics);

  Size size() const override { return metrics_.size; }
  int lineCount() const override { return metrics_.lineCount; }
  bool truncated() const override { return metrics_.truncated; }
  const std::string& text() const override { return text_; }
  Font font() const override { return font_; }
  double firstBaseline() const override { return metrics_.firstBaseline; }

  // Top to bottom; empty for a text that draws nothing (a font size of zero).
  const std::vector<TextBlock>& blocks() const { return blocks_; }

 private:
  std::string text_;
  Font font_;
  std::vector<TextBlock> blocks_;
  Metrics metrics_;
};

}  // namespace ui
