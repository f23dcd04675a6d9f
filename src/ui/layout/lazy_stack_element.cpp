#include "ui/layout/lazy_stack_element.h"

#include <algorithm>
#include <utility>

namespace ui {
namespace {

// Rows built before the first layout has said how tall they are.
constexpr size_t firstBuild = 24;
// Rows are built this many window heights beyond the visible part, so that a scroll by less than
// that finds its rows ready even when the build could not foresee it.
constexpr double overscan = 0.25;

// The rows that overlap [top, bottom] (stack coordinates), by the remembered heights.
RowRange rowsBetween(const LazyStackMemory& memory, size_t count, double spacing, double top,
                     double bottom) {
  RowRange range{count, 0};
  double y = 0;
  for (size_t i = 0; i < count && y <= bottom; ++i) {
    const double end = y + memory.heightOf(i);
    if (end >= top) {
      range.first = std::min(range.first, i);
      range.last = i + 1;
    }
    y = end + spacing;
  }
  if (range.first >= range.last) return {};
  return range;
}

// The rows to build for a window whose top lies at `top` (stack coordinates).
RowRange wantedRows(const LazyStackMemory& memory, size_t count, double spacing, double top,
                    double window) {
  return rowsBetween(memory, count, spacing, top - window * overscan,
                     top + window * (1 + overscan));
}

}  // namespace

void LazyStackMemory::reset(size_t count) {
  placed = false;
  heights.assign(count, -1);
  knownSum = 0;
  knownCount = 0;
}

void LazyStackMemory::record(size_t row, double height) {
  if (heights[row] >= 0) {
    knownSum -= heights[row];
  } else {
    ++knownCount;
  }
  heights[row] = height;
  knownSum += height;
}

double LazyStackMemory::estimate() const {
  return knownCount == 0 ? 0 : knownSum / static_cast<double>(knownCount);
}

RowRange rowsToBuild(const LazyStackMemory& memory, size_t count, double spacing,
                     double scrollOffset, double windowHeight) {
  if (!memory.placed || memory.heights.size() != count) return {0, std::min(count, firstBuild)};
  const double top = memory.visibleTop + (scrollOffset - memory.scrollOffset);
  return wantedRows(memory, count, spacing, top, windowHeight);
}

LazyStackElement::LazyStackElement(Identity id, EnvironmentPtr environment, ElementHost& host,
                                   LazyStackMemory& memory, const ScrollOffset* scrollOffset,
                                   double windowHeight, double crossAlignment, double spacing,
                                   size_t count, size_t first, std::vector<ElementPtr> rows)
    : Element(id, std::move(environment)),
      host_(host),
      memory_(memory),
      scrollOffset_(scrollOffset),
      windowHeight_(windowHeight),
      crossAlignment_(crossAlignment),
      spacing_(spacing),
      count_(count),
      first_(first) {
  for (auto& row : rows) addChild(std::move(row));
}

Size LazyStackElement::measure(Proposal proposal) {
  // Pass 1: the built rows at this width; every other row as remembered, or as the average.
  // A stack of rows does not stretch, so the proposed height does not matter.
  const LazyStackMemory& memory = memory_;
  const bool remembered = memory.heights.size() == count_ && memory.knownCount > 0;
  const Proposal rowProposal{proposal.width, std::nullopt};
  double width = 0;
  double builtHeight = 0;
  for (const ElementPtr& row : children_) {
    const Size size = row->sizeThatFits(rowProposal);
    width = std::max(width, size.width);
    builtHeight += size.height;
  }
  const size_t built = children_.size();
  const double average = remembered  ? memory.estimate()
                         : built > 0 ? builtHeight / static_cast<double>(built)
                                     : 0;
  double height = builtHeight + spacing_ * static_cast<double>(count_ > 0 ? count_ - 1 : 0);
  for (size_t i = 0; i < count_; ++i) {
    if (i >= first_ && i < first_ + built) continue;
    height += remembered ? memory.heightOf(i) : average;
  }
  return {width, height};
}

void LazyStackElement::placeChildren(const Rect& frame, Proposal proposal) {
  LazyStackMemory& memory = memory_;
  if (memory.heights.size() != count_) memory.reset(count_);
  // Pass 2a: learn the built rows' heights first, so the rows above them stand in with the best
  // estimate there is. Rows are placed with the proposal that measured them.
  const Proposal rowProposal{proposal.width, std::nullopt};
  std::vector<Size> sizes;
  sizes.reserve(children_.size());
  for (size_t k = 0; k < children_.size(); ++k) {
    sizes.push_back(children_[k]->sizeThatFits(rowProposal));
    memory.record(first_ + k, sizes.back().height);
  }

  // Pass 2b: place the built rows below the ones before them.
  double y = 0;
  for (size_t i = 0; i < first_; ++i) y += memory.heightOf(i) + spacing_;
  for (size_t k = 0; k < sizes.size(); ++k) {
    const double x = (frame.width() - sizes[k].width) * crossAlignment_;
    children_[k]->place({frame.x() + x, frame.y() + y}, rowProposal);
    y += sizes[k].height + spacing_;
  }

  // Pass 2c: remember where the window lies over the stack. This frame takes another pass when a
  // row that is visible now was not built; and on the stack's first layout (built before anything
  // was known of where it lies) whenever the rows built are not those any later frame would
  // build, so that what a frame shows does not depend on how many frames came before it.
  const bool firstLayout = !memory.placed;
  const double window = windowHeight_;
  memory.placed = true;
  memory.visibleTop = -frame.y();
  memory.scrollOffset = scrollOffset_ != nullptr ? scrollOffset_->value.y : 0;
  const RowRange built{first_, first_ + sizes.size()};
  const RowRange visible =
      rowsBetween(memory, count_, spacing_, memory.visibleTop, memory.visibleTop + window);
  const bool settled =
      !firstLayout || built == wantedRows(memory, count_, spacing_, memory.visibleTop, window);
  if (!built.contains(visible) || !settled) host_.invalidate();
}

}  // namespace ui
