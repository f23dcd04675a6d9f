#pragma once

#include <cstddef>
#include <vector>

#include "ui/layout/element.h"
#include "ui/layout/element_host.h"
#include "ui/layout/scroll_element.h"

namespace ui {

// What a lazy stack remembers between frames, kept under the stack's identity and handed to its
// element when it is built.
//
// Heights are kept across changes of width too: they only stand in for rows that are not built
// (built rows are measured afresh every frame), and a list's rows rarely change height much.
struct LazyStackMemory {
  std::vector<double> heights;  // per row, as last laid out; negative while unknown
  double knownSum = 0;          // of the known heights, for the estimate
  size_t knownCount = 0;
  // Where the window's top lay in the stack at the last layout, and the offset of the scroll view
  // around the stack then: the next build moves the one by the change of the other.
  bool placed = false;
  double visibleTop = 0;
  double scrollOffset = 0;

  // Forgets every height and where the stack lay (a new number of rows).
  void reset(size_t count);
  void record(size_t row, double height);
  double estimate() const;
  double heightOf(size_t row) const { return heights[row] >= 0 ? heights[row] : estimate(); }
};

// The rows [first, last) of a lazy stack.
struct RowRange {
  size_t first = 0;
  size_t last = 0;
  bool operator==(const RowRange&) const = default;
  bool contains(const RowRange& other) const {
    return other.first >= other.last || (other.first >= first && other.last <= last);
  }
};

// The rows to build for a stack of `count` rows whose scroll view stands at `scrollOffset` now:
// around where the window was at the last layout, moved by however far the scroll view has
// scrolled since; the first rows while nothing is known yet.
RowRange rowsToBuild(const LazyStackMemory& memory, size_t count, double spacing,
                     double scrollOffset, double windowHeight);

// The element of LazyVStack: the built rows [first, first + children), placed among the rows it
// did not build. Pass 2 also remembers where the window lies over the stack, and asks for another
// pass at once when rows that are visible now were not built (a jump further than the build
// foresaw, or estimates that were off).
class LazyStackElement final : public Element {
 public:
  // `memory` outlives the element; `scrollOffset` is that of the vertical scroll view around the
  // stack (null outside one); `host` is asked for another pass.
  LazyStackElement(Identity id, EnvironmentPtr environment, ElementHost& host,
                   LazyStackMemory& memory, const ScrollOffset* scrollOffset, double windowHeight,
                   double crossAlignment, double spacing, size_t count, size_t first,
                   std::vector<ElementPtr> rows);

  bool isEmpty() const override { return count_ == 0; }

 protected:
  Size measure(Proposal proposal) override;
  void placeChildren(const Rect& frame, Proposal proposal) override;

 private:
  ElementHost& host_;
  LazyStackMemory& memory_;
  const ScrollOffset* scrollOffset_;
  double windowHeight_;
  double crossAlignment_;
  double spacing_;
  size_t count_;
  size_t first_;
};

}  // namespace ui
