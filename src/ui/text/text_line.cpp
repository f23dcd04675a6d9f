#include "ui/text/text_line.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "ui/text/line_segmentation.h"

namespace ui {
namespace {

constexpr size_t longestCharacter = 4;  // bytes in the longest UTF-8 character

// How many bytes `a` and `b` share at their start, compared a block at a time.
size_t commonPrefix(std::string_view a, std::string_view b) {
  constexpr size_t block = 4096;
  const size_t limit = std::min(a.size(), b.size());
  size_t at = 0;
  while (at + block <= limit && std::memcmp(a.data() + at, b.data() + at, block) == 0) at += block;
  while (at < limit && a[at] == b[at]) ++at;
  return at;
}

// How many bytes `a` and `b` share at their end, at most `limit`.
size_t commonSuffix(std::string_view a, std::string_view b, size_t limit) {
  constexpr size_t block = 4096;
  size_t count = 0;
  while (count + block <= limit && std::memcmp(a.data() + a.size() - count - block,
                                               b.data() + b.size() - count - block, block) == 0) {
    count += block;
  }
  while (count < limit && a[a.size() - count - 1] == b[b.size() - count - 1]) ++count;
  return count;
}

}  // namespace

TextLine::TextLine(TextEngine& engine) : engine_(&engine) {}

void TextLine::update(std::string_view text, Font font) {
  if (laidOut_ && font == font_ && text == text_) return;
  const bool sameFont = laidOut_ && font == font_;
  font_ = font;
  laidOut_ = true;
  if (!sameFont || whole_ || segments_.empty()) {
    rebuild(text, sameFont);
    return;
  }

  // The old text changed in [prefix, oldEnd). Redo the segments holding that range and the
  // characters on both sides of it, so that every cut kept has both its neighbours unchanged.
  const size_t prefix = commonPrefix(text_, text);
  const size_t suffix = commonSuffix(text_, text, std::min(text_.size(), text.size()) - prefix);
  const size_t oldEnd = text_.size() - suffix;
  size_t first = prefix == 0 ? 0 : segmentAt(prefix - 1);
  while (first > 0 && segments_[first].start + longestCharacter > prefix) --first;
  size_t last = oldEnd >= text_.size() ? segments_.size() - 1 : segmentAt(oldEnd);
  while (last + 1 < segments_.size() &&
         segments_[last].start + segments_[last].length < oldEnd + longestCharacter) {
    ++last;
  }
  const size_t regionStart = segments_[first].start;
  const size_t regionEnd = segments_[last].start + segments_[last].length + text.size() -
                           text_.size();  // in the new text
  const std::string_view region = text.substr(regionStart, regionEnd - regionStart);
  const LineSegmentation cut = segmentLine(region);
  if (cut.bidirectional) {
    rebuild(text, true);
    return;
  }
  std::vector<Segment> replacement =
      shapeSegments(region, cut.lengths,
                    {segments_.begin() + static_cast<ptrdiff_t>(first),
                     segments_.begin() + static_cast<ptrdiff_t>(last) + 1});
  segments_.erase(segments_.begin() + static_cast<ptrdiff_t>(first),
                  segments_.begin() + static_cast<ptrdiff_t>(last) + 1);
  segments_.insert(segments_.begin() + static_cast<ptrdiff_t>(first),
                   std::make_move_iterator(replacement.begin()),
                   std::make_move_iterator(replacement.end()));
  text_.assign(text);
  place();
}

void TextLine::rebuild(std::string_view text, bool reuse) {
  const LineSegmentation cut = segmentLine(text);
  std::vector<Segment> segments = shapeSegments(
      text, cut.lengths, reuse ? std::span<const Segment>(segments_) : std::span<const Segment>());
  segments_ = std::move(segments);
  whole_ = cut.bidirectional;
  text_.assign(text);
  place();
}

std::vector<TextLine::Segment> TextLine::shapeSegments(std::string_view text,
                                                       const std::vector<size_t>& lengths,
                                                       std::span<const Segment> reusable) const {
  // Segments whose text is unchanged keep their layout (they view the current text_).
  std::unordered_map<std::string_view, std::shared_ptr<const TextLayout>> shaped;
  for (const Segment& segment : reusable) {
    shaped.emplace(std::string_view(text_).substr(segment.start, segment.length), segment.layout);
  }
  std::vector<Segment> segments;
  segments.reserve(lengths.size());
  size_t at = 0;
  for (const size_t length : lengths) {
    const std::string_view piece = text.substr(at, length);
    Segment segment;
    segment.length = length;
    if (const auto found = shaped.find(piece); found != shaped.end()) {
      segment.layout = found->second;
    } else {
      segment.layout = engine_->layoutLine(piece, font_);
    }
    segments.push_back(std::move(segment));
    at += length;
  }
  return segments;
}

void TextLine::place() {
  double x = 0;
  size_t start = 0;
  double ascent = 0;
  double descent = 0;
  for (Segment& segment : segments_) {
    segment.start = start;
    segment.x = x;
    const Size size = segment.layout->size();
    const double baseline = segment.layout->firstBaseline();
    ascent = std::max(ascent, baseline);
    descent = std::max(descent, size.height - baseline);
    x += size.width;
    start += segment.length;
  }
  width_ = x;
  baseline_ = ascent;
  height_ = ascent + descent;
}

size_t TextLine::segmentAt(size_t index) const {
  const auto after = std::upper_bound(segments_.begin(), segments_.end(), index,
                                      [](size_t i, const Segment& s) { return i < s.start; });
  return after == segments_.begin() ? 0 : static_cast<size_t>(after - segments_.begin()) - 1;
}

double TextLine::caretX(size_t index) const {
  if (segments_.empty()) return 0;
  index = std::min(index, text_.size());
  const Segment& segment = segments_[segmentAt(index)];
  return segment.x + segment.layout->caretX(index - segment.start);
}

size_t TextLine::caretStopAt(double x) const {
  if (segments_.empty()) return 0;
  const auto after = std::upper_bound(segments_.begin(), segments_.end(), x,
                                      [](double at, const Segment& s) { return at < s.x; });
  const Segment& segment = after == segments_.begin() ? segments_.front() : *(after - 1);
  return segment.start + segment.layout->caretStopAt(x - segment.x);
}

size_t TextLine::previousCaretStop(size_t index) const {
  if (segments_.empty() || index == 0) return 0;
  index = std::min(index, text_.size());
  const Segment& segment = segments_[segmentAt(index - 1)];
  return segment.start + segment.layout->caretStopAtOrBefore(index - 1 - segment.start);
}

size_t TextLine::nextCaretStop(size_t index) const {
  if (index >= text_.size()) return text_.size();
  const Segment& segment = segments_[segmentAt(index)];
  return segment.start + segment.layout->nextCaretStop(index - segment.start);
}

size_t TextLine::caretStopAtOrBefore(size_t index) const {
  if (index >= text_.size()) return text_.size();
  const Segment& segment = segments_[segmentAt(index)];
  return segment.start + segment.layout->caretStopAtOrBefore(index - segment.start);
}

std::vector<TextLine::Piece> TextLine::pieces(double left, double right) const {
  std::vector<Piece> found;
  auto segment = std::lower_bound(
      segments_.begin(), segments_.end(), left,
      [](const Segment& s, double at) { return s.x + s.layout->size().width < at; });
  for (; segment != segments_.end() && segment->x <= right; ++segment) {
    found.push_back({{segment->x, baseline_ - segment->layout->firstBaseline()}, segment->layout});
  }
  return found;
}

}  // namespace ui
