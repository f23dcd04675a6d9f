#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/font.h"
#include "ui/core/geometry.h"
#include "ui/text/text_layout.h"

namespace ui {

// One line of editable text, laid out once and kept: it answers where the caret stands, which
// caret stop a point hits and where the next and previous grapheme boundaries are, and gives the
// pieces to draw. A text field keeps one per field contents.
//
// A long line is laid out in segments (see segmentLine) measured from one another, so updating
// it to an edited text reshapes only the segments the edit touched: typing into a line of a
// megabyte costs about as much as typing into a short one. Queries find their segment by binary
// search, then ask its layout. Text with right-to-left characters is laid out whole.
//
// Offsets are bytes into text(); x is in points from the line's left edge. Main thread only, like
// the engine it shapes with. Copies share their shaped segments.
class TextLine {
 public:
  explicit TextLine(TextEngine& engine = TextEngine::shared());

  // Makes this the line of `text` in `font`. Only the segments around what differs from the
  // current text are shaped again; the same text and font change nothing.
  void update(std::string_view text, Font font);

  const std::string& text() const { return text_; }
  Font font() const { return font_; }
  // Whether update() ever ran.
  bool laidOut() const { return laidOut_; }

  double width() const { return width_; }
  // The line's logical height, zero for an empty text. Every segment sits on one baseline.
  double height() const { return height_; }

  // Where the caret stands at the caret stop `index` (at or past the end: after the text).
  double caretX(size_t index) const;
  // The caret stop nearest to `x`.
  size_t caretStopAt(double x) const;
  // The caret stop before / after `index`; 0 and the end at the ends.
  size_t previousCaretStop(size_t index) const;
  size_t nextCaretStop(size_t index) const;
  // The last caret stop at or before `index`, for an offset that may have come from elsewhere.
  size_t caretStopAtOrBefore(size_t index) const;

  // The laid-out pieces of the line that reach into [left, right], left to right, each with its
  // top-left corner relative to the line's.
  struct Piece {
    Point origin;
    std::shared_ptr<const TextLayout> layout;
  };
  std::vector<Piece> pieces(double left, double right) const;

  // How many segments the line is laid out in (for tests of the segmentation).
  size_t segmentCount() const { return segments_.size(); }

 private:
  struct Segment {
    size_t start = 0;  // byte offset into text_
    size_t length = 0;
    double x = 0;  // from the line's left edge
    std::shared_ptr<const TextLayout> layout;
  };

  // Lays `text` out from scratch; `reuse` keeps the layouts of segments whose text recurs.
  void rebuild(std::string_view text, bool reuse);
  // Shapes `text` cut into `lengths`, reusing the layout of any of `reusable` (segments of the
  // current text) with the same text.
  std::vector<Segment> shapeSegments(std::string_view text, const std::vector<size_t>& lengths,
                                     std::span<const Segment> reusable) const;
  // Sets every segment's start and x, and the line's size, from the segments in order.
  void place();
  // The segment holding byte `index` (the last one for the end of the text).
  size_t segmentAt(size_t index) const;

  TextEngine* engine_;
  std::string text_;
  Font font_;
  bool laidOut_ = false;
  bool whole_ = false;  // laid out as one segment: the text needs bidi reordering
  std::vector<Segment> segments_;
  double width_ = 0;
  double height_ = 0;
  double baseline_ = 0;  // from the top
};

}  // namespace ui
