#pragma once

#include <string_view>
#include <vector>

namespace ui {

// Where a text laid out at width zero is sure to start new lines, so it can be laid out a word at
// a time: the text cut before every word that follows a letter or digit and spaces, each piece
// keeping its trailing spaces ("100 ZAR | pending" -> "100 ", "ZAR ", "| pending").
//
// Only for printable ASCII, where no shaping reaches across a space and every line at width zero
// ends where such a space run ends; empty for any other text (line breaks, tabs, other scripts,
// marks), and for a text of one piece, which gains nothing by cutting.
std::vector<std::string_view> wordPieces(std::string_view text);

}  // namespace ui
