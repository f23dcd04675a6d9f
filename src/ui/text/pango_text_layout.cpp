#include "ui/text/pango_text_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {
namespace {

constexpr size_t replacementLength = 3;  // U+FFFD in UTF-8

// Calls `visit(byte, isStop)` for every character start of `text` and for its end, in order,
// with whether a caret may stand there (by `attributes`, one per character and one for the end),
// until `visit` returns false.
template <class Visit>
void forEachPosition(const std::vector<PangoLogAttr>& attributes, std::string_view text,
                     Visit visit) {
  size_t byte = 0;
  for (const PangoLogAttr& attribute : attributes) {
    const bool stop = attribute.is_cursor_position || byte == 0 || byte >= text.size();
    if (!visit(std::min(byte, text.size()), stop) || byte >= text.size()) return;
    byte = static_cast<size_t>(g_utf8_next_char(text.data() + byte) - text.data());
  }
}

}  // namespace

PangoTextLayout::PangoTextLayout(std::string text, Font font, std::vector<TextBlock> blocks,
                                 Metrics metrics, std::vector<size_t> replacedBytes)
    : text_(std::move(text)),
      font_(font),
      blocks_(std::move(blocks)),
      metrics_(metrics),
      replacedBytes_(std::move(replacedBytes)) {}

std::string_view PangoTextLayout::shownText() const {
  if (blocks_.empty()) return {};
  return pango_layout_get_text(blocks_.front().layout.get());
}

size_t PangoTextLayout::toShown(size_t index) const {
  const auto before = std::lower_bound(replacedBytes_.begin(), replacedBytes_.end(), index);
  const auto count = static_cast<size_t>(before - replacedBytes_.begin());
  return index + count * (replacementLength - 1);
}

size_t PangoTextLayout::toText(size_t shown) const {
  // The k-th replaced byte starts at replacedBytes_[k] + 2k in the shown text.
  size_t low = 0;
  size_t high = replacedBytes_.size();
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (replacedBytes_[middle] + middle * (replacementLength - 1) < shown) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low > 0) {
    const size_t previous = low - 1;
    const size_t replacementStart = replacedBytes_[previous] + previous * (replacementLength - 1);
    if (shown < replacementStart + replacementLength) return replacedBytes_[previous] + 1;
  }
  return shown - low * (replacementLength - 1);
}

const std::vector<PangoLogAttr>& PangoTextLayout::caretAttributes() const {
  if (caretAttributes_.empty()) {
    // The segmentation of the whole text, not the layout's own: pango's layout tailors each of
    // its items on its own, so a tab (an item of its own) before a joiner in Indic text leaves a
    // stop the whole text does not have, and typing there would land inside a grapheme.
    const std::string_view shown = shownText();
    PangoLayout* const layout = blocks_.front().layout.get();
    const glong characters = g_utf8_strlen(shown.data(), static_cast<gssize>(shown.size()));
    caretAttributes_.resize(static_cast<size_t>(characters) + 1);
    pango_get_log_attrs(shown.data(), static_cast<int>(shown.size()), -1,
                        pango_context_get_language(pango_layout_get_context(layout)),
                        caretAttributes_.data(), static_cast<int>(caretAttributes_.size()));
  }
  return caretAttributes_;
}

double PangoTextLayout::caretX(size_t index) const {
  const std::string_view shown = shownText();
  if (shown.empty()) return 0;
  const TextBlock& block = blocks_.front();
  PangoRectangle strong;
  const size_t at = std::min(toShown(std::min(index, text_.size())), shown.size());
  pango_layout_get_cursor_pos(block.layout.get(), static_cast<int>(at), &strong, nullptr);
  return block.offset.x + static_cast<double>(strong.x) / PANGO_SCALE;
}

size_t PangoTextLayout::caretStopAt(double x) const {
  const std::string_view shown = shownText();
  if (shown.empty()) return 0;
  const TextBlock& block = blocks_.front();
  const double units = std::clamp((x - block.offset.x) * PANGO_SCALE, -1e9, 1e9);
  int index = 0;
  int trailing = 0;
  pango_layout_xy_to_index(block.layout.get(), static_cast<int>(std::lround(units)), 0, &index,
                           &trailing);
  // `index` starts the grapheme under the point. Pango calls the point trailing only past the
  // middle of the grapheme's last character; a person means the nearer edge of the whole
  // grapheme (the right half of an emoji puts the caret after it).
  const size_t start = caretStopAtOrBefore(toText(static_cast<size_t>(index)));
  if (start >= text_.size()) return text_.size();
  const size_t end = nextCaretStop(start);
  return std::abs(x - caretX(start)) <= std::abs(x - caretX(end)) ? start : end;
}

size_t PangoTextLayout::caretStopAtOrBefore(size_t index) const {
  const std::string_view shown = shownText();
  if (shown.empty() || index >= text_.size()) return std::min(index, text_.size());
  size_t best = 0;
  forEachPosition(caretAttributes(), shown, [&](size_t byte, bool stop) {
    const size_t at = toText(byte);
    if (at > index) return false;
    if (stop) best = at;
    return true;
  });
  return best;
}

size_t PangoTextLayout::nextCaretStop(size_t index) const {
  const std::string_view shown = shownText();
  if (shown.empty() || index >= text_.size()) return text_.size();
  size_t found = text_.size();
  forEachPosition(caretAttributes(), shown, [&](size_t byte, bool stop) {
    const size_t at = toText(byte);
    if (stop && at > index) {
      found = at;
      return false;
    }
    return true;
  });
  return std::min(found, text_.size());
}

}  // namespace ui
