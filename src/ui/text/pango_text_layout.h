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

  // `replacedBytes`: ascending offsets into `text` of the bytes that are not UTF-8, which the
  // blocks hold as U+FFFD (three bytes each); caret geometry maps offsets across them.
  PangoTextLayout(std::string text, Font font, std::vector<TextBlock> blocks, Metrics metrics,
                  std::vector<size_t> replacedBytes = {});

  Size size() const override { return metrics_.size; }
  int lineCount() const override { return metrics_.lineCount; }
  bool truncated() const override { return metrics_.truncated; }
  const std::string& text() const override { return text_; }
  Font font() const override { return font_; }
  double firstBaseline() const override { return metrics_.firstBaseline; }

  double caretX(size_t index) const override;
  size_t caretStopAt(double x) const override;
  size_t caretStopAtOrBefore(size_t index) const override;
  size_t nextCaretStop(size_t index) const override;

  // Top to bottom; empty for a text that draws nothing (a font size of zero).
  const std::vector<TextBlock>& blocks() const { return blocks_; }

 private:
  // Offsets between text() and the text of the first block, which shows each replaced byte as
  // three. An offset inside a replacement character maps to the end of its byte.
  size_t toShown(size_t index) const;
  size_t toText(size_t shown) const;
  // The first block's text and its length, or nothing for a text that draws nothing.
  std::string_view shownText() const;
  // Where a caret may stop in the first block's text: pango's segmentation of that whole text,
  // one entry per character and one for the end. Worked out on first use (main thread only).
  const std::vector<PangoLogAttr>& caretAttributes() const;

  std::string text_;
  Font font_;
  std::vector<TextBlock> blocks_;
  Metrics metrics_;
  std::vector<size_t> replacedBytes_;
  mutable std::vector<PangoLogAttr> caretAttributes_;
};

}  // namespace ui
