#include "ui/text/joined_text.h"

#include <fribidi.h>
#include <glib.h>

namespace ui {
namespace {

constexpr std::string_view firstStrongIsolate = "\u2068";
constexpr std::string_view popDirectionalIsolate = "\u2069";
constexpr std::string_view leftToRightMark = "\u200E";

// A character of `text` at its start and its length in bytes; a byte that is not UTF-8 is a
// character of its own (drawn as U+FFFD, which has no direction).
struct Character {
  gunichar code = 0xFFFD;
  size_t length = 1;
};

Character characterAt(std::string_view text) {
  const gunichar c = g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return {};
  return {c, static_cast<size_t>(g_utf8_next_char(text.data()) - text.data())};
}

FriBidiCharType bidiType(gunichar c) {
  return fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
}

bool endsParagraph(gunichar c) {
  return bidiType(c) == FRIBIDI_TYPE_BS;
}

// Whether a character takes a direction other than left-to-right or changes the direction of
// what follows it. Left-to-right letters, European digits, their separators, spaces and other
// neutrals read the same in any left-to-right line.
bool takesOrChangesDirection(gunichar c) {
  switch (bidiType(c)) {
    case FRIBIDI_TYPE_RTL:
    case FRIBIDI_TYPE_AL:
    case FRIBIDI_TYPE_AN:
    case FRIBIDI_TYPE_LRE:
    case FRIBIDI_TYPE_RLE:
    case FRIBIDI_TYPE_LRO:
    case FRIBIDI_TYPE_RLO:
    case FRIBIDI_TYPE_PDF:
    case FRIBIDI_TYPE_LRI:
    case FRIBIDI_TYPE_RLI:
    case FRIBIDI_TYPE_FSI:
    case FRIBIDI_TYPE_PDI:
      return true;
    default:
      return false;
  }
}

bool startsIsolate(gunichar c) {
  const FriBidiCharType type = bidiType(c);
  return type == FRIBIDI_TYPE_LRI || type == FRIBIDI_TYPE_RLI || type == FRIBIDI_TYPE_FSI;
}

// `paragraph` inside an isolate of its own that it cannot end early or leave open: a pop
// directional isolate with no initiator of its own before it would close the enclosing isolate
// and let what follows reach the rest of the line, so it gets an empty isolate to close; an
// isolate the paragraph leaves open is closed before the enclosing one.
void appendIsolated(std::string& out, std::string_view paragraph) {
  out += firstStrongIsolate;
  size_t open = 0;
  while (!paragraph.empty()) {
    const Character c = characterAt(paragraph);
    if (startsIsolate(c.code)) {
      ++open;
    } else if (bidiType(c.code) == FRIBIDI_TYPE_PDI) {
      if (open == 0) {
        out += firstStrongIsolate;
      } else {
        --open;
      }
    }
    out += paragraph.substr(0, c.length);
    paragraph.remove_prefix(c.length);
  }
  for (; open > 0; --open) out += popDirectionalIsolate;
  out += popDirectionalIsolate;
}

}  // namespace

JoinedText& JoinedText::piece(std::string_view text) {
  // Paragraph by paragraph: the separators stay outside the isolates.
  while (!text.empty()) {
    size_t end = 0;
    bool needsIsolate = false;
    while (end < text.size()) {
      const Character c = characterAt(text.substr(end));
      if (endsParagraph(c.code)) break;
      needsIsolate = needsIsolate || takesOrChangesDirection(c.code);
      end += c.length;
    }
    const std::string_view paragraph = text.substr(0, end);
    if (needsIsolate) {
      appendIsolated(text_, paragraph);
      isolated_ = true;
    } else {
      text_ += paragraph;
    }
    text.remove_prefix(end);
    if (!text.empty()) {
      const size_t separator = characterAt(text).length;
      text_ += text.substr(0, separator);
      text.remove_prefix(separator);
    }
  }
  return *this;
}

JoinedText& JoinedText::words(std::string_view text) {
  text_ += text;
  return *this;
}

std::string JoinedText::text() const {
  if (!isolated_) return text_;
  std::string marked(leftToRightMark);
  std::string_view rest = text_;
  while (!rest.empty()) {
    const Character c = characterAt(rest);
    marked += rest.substr(0, c.length);
    rest.remove_prefix(c.length);
    // CR LF is one paragraph separator.
    const bool crBeforeLf = c.code == '\r' && !rest.empty() && rest.front() == '\n';
    if (endsParagraph(c.code) && !crBeforeLf) marked += leftToRightMark;
  }
  return marked;
}

}  // namespace ui
