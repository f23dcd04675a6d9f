#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "ui/view/view.h"

namespace ui {

// A vertical stack for long lists in a vertical scroll view. It lays out like VStack, but builds,
// lays out and draws only the rows near the window's visible part (the visible rows and about a
// window's height of rows before and after them); every other row is stood in for by the height
// it had when it was last laid out, or by the average height of the rows laid out so far. A frame
// therefore costs the same for ten rows as for ten thousand.
//
// `row(i)` builds row i, and is called only for the rows that are built. Rows that are not built
// are not in the laid-out tree (they cannot be found or tapped until scrolled near) and keep no
// state, as on the phone toolkits' lazy stacks. Give rows an `.id(...)` when the list can change
// under them. Scrolling into rows that have not been laid out yet can move the content a little
// while their real heights replace the estimate.
View LazyVStack(HorizontalAlignment alignment, std::optional<double> spacing, size_t count,
                std::function<View(size_t)> row);

}  // namespace ui
