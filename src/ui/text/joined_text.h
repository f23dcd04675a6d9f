#pragma once

#include <string>
#include <string_view>

namespace ui {

// One line of text joined from pieces that come from outside (a server's strings), with the
// app's own words between them, where no piece can change how the others read.
//
// A piece that holds characters that take or change a direction (right-to-left letters, Arabic
// digits, directional embeddings, overrides, isolates and marks) is set inside a first-strong
// isolate, U+2068 ... U+2069: inside it the piece reads as it would alone, and to the text
// around it the whole isolate is one neutral character, so a U+202E RIGHT-TO-LEFT OVERRIDE in an
// amount cannot turn the date and status beside it around, and a Hebrew status cannot move the
// pieces next to it. Isolates end at a paragraph separator, so a piece is isolated paragraph by
// paragraph. Pieces of left-to-right text are set as they are, so plain text comes out exactly
// as before.
//
// Once anything was isolated, every paragraph of the text starts with U+200E LEFT-TO-RIGHT MARK:
// pango takes a paragraph's direction from its first strong character, looking inside isolates
// and at overrides too, so a first piece in Arabic or one starting with U+202E would otherwise
// make the whole line right-to-left. The line keeps the app's left-to-right direction.
class JoinedText {
 public:
  // A piece from outside: isolated where it needs to be.
  JoinedText& piece(std::string_view text);
  // The app's own words (a separator), set as they are.
  JoinedText& words(std::string_view text);

  std::string text() const;
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
  bool isolated_ = false;
};

}  // namespace ui
