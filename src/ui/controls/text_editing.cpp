#include "ui/controls/text_editing.h"

#include <algorithm>

#include "ui/text/text_layout.h"

namespace ui {

size_t nextGraphemeBoundary(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  const std::string first = firstGrapheme(text.substr(offset));
  return std::min(text.size(), offset + std::max<size_t>(1, first.size()));
}

size_t previousGraphemeBoundary(std::string_view text, size_t offset) {
  size_t boundary = 0;
  for (size_t at = 0; at < offset && at < text.size();) {
    boundary = at;
    at = nextGraphemeBoundary(text, at);
  }
  return boundary;
}

size_t clampToBoundary(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  size_t at = 0;
  while (at < text.size()) {
    const size_t next = nextGraphemeBoundary(text, at);
    if (next > offset) return at;
    at = next;
  }
  return at;
}

void replaceSelection(std::string& text, TextSelection& selection, std::string_view insertion) {
  const size_t start = selection.start();
  text.replace(start, selection.end() - start, insertion);
  selection.caret = selection.anchor = start + insertion.size();
}

void deleteBackward(std::string& text, TextSelection& selection) {
  if (selection.empty()) selection.anchor = previousGraphemeBoundary(text, selection.caret);
  replaceSelection(text, selection, {});
}

void deleteForward(std::string& text, TextSelection& selection) {
  if (selection.empty()) selection.anchor = nextGraphemeBoundary(text, selection.caret);
  replaceSelection(text, selection, {});
}

void moveLeft(std::string_view text, TextSelection& selection, bool extend) {
  if (!extend && !selection.empty()) {
    selection.caret = selection.anchor = selection.start();
    return;
  }
  selection.caret = previousGraphemeBoundary(text, selection.caret);
  if (!extend) selection.anchor = selection.caret;
}

void moveRight(std::string_view text, TextSelection& selection, bool extend) {
  if (!extend && !selection.empty()) {
    selection.caret = selection.anchor = selection.end();
    return;
  }
  selection.caret = nextGraphemeBoundary(text, selection.caret);
  if (!extend) selection.anchor = selection.caret;
}

}  // namespace ui
