#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// Grapheme-aware editing of a string: the model behind TextField, free of any drawing.
size_t nextGraphemeBoundary(std::string_view text, size_t offset);
size_t previousGraphemeBoundary(std::string_view text, size_t offset);
// The nearest boundary at or before `offset` (for a selection outliving an outside edit).
size_t clampToBoundary(std::string_view text, size_t offset);

// Replaces the selection with `insertion`; the caret ends after it.
void replaceSelection(std::string& text, TextSelection& selection, std::string_view insertion);
// Backspace / forward delete: the selection, or one grapheme before / after the caret.
void deleteBackward(std::string& text, TextSelection& selection);
void deleteForward(std::string& text, TextSelection& selection);
// Moves the caret one grapheme; `extend` keeps the anchor (shift held).
void moveLeft(std::string_view text, TextSelection& selection, bool extend);
void moveRight(std::string_view text, TextSelection& selection, bool extend);

}  // namespace ui
