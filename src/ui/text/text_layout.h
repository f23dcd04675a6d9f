#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/core/font.h"
#include "ui/core/geometry.h"

namespace ui {

enum class TextAlignment { leading, center, trailing };

// What a text lays out to: shaped once, measured, and kept for drawing. Immutable.
//
// Sizes are exact multiples of 1/1024 point and do not depend on the scale the text is drawn at.
// The width is that of the widest line; it is at most the width asked for, unless a single
// character is wider than that. An empty text is zero wide and one line tall (one line, so rows
// of labels keep their rhythm). A font size that is not a positive number lays out to nothing:
// zero size, no lines.
class TextLayout {
 public:
  virtual ~TextLayout() = default;
  virtual Size size() const = 0;  // logical size in points (widest line x all lines)
  virtual int lineCount() const = 0;
  virtual bool truncated() const = 0;  // lines were dropped or cut with "…"
  virtual const std::string& text() const = 0;
  virtual Font font() const = 0;
  virtual double firstBaseline() const = 0;  // from the top, in points

  // Caret geometry along the first line, for editing one line of text (see
  // TextEngine::layoutLine). Offsets are bytes into text(); x is in points from the layout's left
  // edge. A caret stops only between user-perceived characters (grapheme clusters): never inside
  // an emoji sequence, a flag or a letter with its marks. A byte that is not UTF-8 is one
  // character of its own (drawn as U+FFFD).
  //
  // Where the caret stands at the caret stop `index` (at or past the end: after the last
  // character).
  virtual double caretX(size_t index) const = 0;
  // The caret stop nearest to `x`: a point on the first half of a character is before it.
  virtual size_t caretStopAt(double x) const = 0;
  // The last caret stop at or before `index`, which may lie inside a character.
  virtual size_t caretStopAtOrBefore(size_t index) const = 0;
  // The first caret stop after `index`; the end of the text when there is none.
  virtual size_t nextCaretStop(size_t index) const = 0;
};

// Lays out text with the system face (Inter) through pango. Main thread only.
//
// `width`: nullopt or infinity lays the text out on as few lines as its own line breaks allow;
// a finite width wraps at word boundaries (and inside a word that alone is wider, without a
// hyphen); a negative width counts as 0. `lineLimit` 0 (or less) means no limit; otherwise at most
// that many lines in all, across line breaks in the text, the last ending in "…" when text was
// cut. Alignment places lines within the text's own width. Invalid UTF-8 is shown with U+FFFD.
// Results are cached by (text, font, width, line limit, alignment), so asking twice in a frame
// shapes once; the layouts handed out stay valid after they leave the cache.
class TextEngine {
 public:
  static TextEngine& shared();
  virtual ~TextEngine() = default;

  virtual std::shared_ptr<const TextLayout> layout(std::string_view text, Font font,
                                                   std::optional<double> width, int lineLimit,
                                                   TextAlignment alignment) = 0;
  // One line for editing: never wrapped or cut, with line breaks in the text drawn as symbols
  // (one paragraph), so every caret position of the text lies on it. Shaped on every call and not
  // cached: an editor keeps what it shaped and reshapes only what changed (see TextLine).
  virtual std::shared_ptr<const TextLayout> layoutLine(std::string_view text, Font font) = 0;

  // How many layouts were shaped since start (cache misses that needed pango, and every line);
  // tests use it to prove caching.
  virtual size_t shapedCount() const = 0;
};

// The first user-perceived character (extended grapheme cluster) of `text`, or "" for "": a
// letter with its combining marks, an emoji with its skin-tone modifier or joined parts, a flag's
// pair of regional indicators. Invalid UTF-8 never reaches the result: it comes from the valid
// characters before the first invalid byte, so it is "" when the text starts with one.
std::string firstGrapheme(std::string_view text);

}  // namespace ui
