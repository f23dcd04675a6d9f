#include "ui/text/word_pieces.h"

#include <cctype>

namespace ui {

std::vector<std::string_view> wordPieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  char lastVisible = 0;  // the last character before the current run of spaces
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c < ' ' || c > '~') return {};
    if (c == ' ') continue;
    // Punctuation before the spaces (". ", ", ") breaks differently when its word stands alone.
    if (i > start && text[i - 1] == ' ' && std::isalnum(static_cast<unsigned char>(lastVisible))) {
      pieces.push_back(text.substr(start, i - start));
      start = i;
    }
    lastVisible = c;
  }
  if (pieces.empty()) return {};
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace ui
