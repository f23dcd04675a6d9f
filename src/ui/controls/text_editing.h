#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/text/text_line.h"

namespace ui {

// Caret and selection of a single-line text, as byte offsets on grapheme boundaries. `anchor`
// is where a selection started; the selection is the range between anchor and caret.
struct TextSelection {
  size_t anchor = 0;
  size_t caret = 0;

  size_t start() const { return anchor < caret ? anchor : caret; }
  size_t end() const { return anchor < caret ? caret : anchor; }
  bool empty() const { return anchor == caret; }
  bool operator==(const TextSelection&) const = default;
};

// Grapheme-aware editing of one line of text: the model behind TextField, free of any drawing.
// `line` is the text laid out (its text() is `text`) and gives the grapheme boundaries, so no
// edit walks the text from its start.

// Replaces the selection with `insertion`; the caret ends after it.
void replaceSelection(std::string& text, TextSelection& selection, std::string_view insertion);
// Backspace / forward delete: the selection, or one grapheme before / after the caret.
void deleteBackward(std::string& text, TextSelection& selection, const TextLine& line);
void deleteForward(std::string& text, TextSelection& selection, const TextLine& line);
// Moves the caret one grapheme; `extend` keeps the anchor (shift held).
void moveLeft(const TextLine& line, TextSelection& selection, bool extend);
void moveRight(const TextLine& line, TextSelection& selection, bool extend);

}  // namespace ui
