#include "ui/controls/text_editing.h"

namespace ui {

void replaceSelection(std::string& text, TextSelection& selection, std::string_view insertion) {
  const size_t start = selection.start();
  text.replace(start, selection.end() - start, insertion);
  selection.caret = selection.anchor = start + insertion.size();
}

void deleteBackward(std::string& text, TextSelection& selection, const TextLine& line) {
  if (selection.empty()) selection.anchor = line.previousCaretStop(selection.caret);
  replaceSelection(text, selection, {});
}

void deleteForward(std::string& text, TextSelection& selection, const TextLine& line) {
  if (selection.empty()) selection.anchor = line.nextCaretStop(selection.caret);
  replaceSelection(text, selection, {});
}

void moveLeft(const TextLine& line, TextSelection& selection, bool extend) {
  if (!extend && !selection.empty()) {
    selection.caret = selection.anchor = selection.start();
    return;
  }
  selection.caret = line.previousCaretStop(selection.caret);
  if (!extend) selection.anchor = selection.caret;
}

void moveRight(const TextLine& line, TextSelection& selection, bool extend) {
  if (!extend && !selection.empty()) {
    selection.caret = selection.anchor = selection.end();
    return;
  }
  selection.caret = line.nextCaretStop(selection.caret);
  if (!extend) selection.anchor = selection.caret;
}

}  // namespace ui
