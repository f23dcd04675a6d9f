#pragma once

#include <optional>
#include <vector>

#include "ui/core/system_metrics.h"
#include "ui/view/view.h"

namespace ui {

// Children side by side along one axis. `spacing` nothing means the standard spacing (8 points
// between views, none next to a Spacer). Negative spacing overlaps.
View VStack(std::vector<View> children);
View VStack(HorizontalAlignment alignment, std::optional<double> spacing,
            std::vector<View> children);
View HStack(std::vector<View> children);
View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children);

// Children on top of each other, the last in front, aligned inside the largest.
View ZStack(std::vector<View> children, Alignment alignment = Alignment::center());

// Takes what is left along its stack's axis, at least `minLength` (8 when nothing is given).
View Spacer(std::optional<double> minLength = std::nullopt);

// The standard spacing between two views in a stack.
inline constexpr double standardSpacing = metrics::standardSpacing;

}  // namespace ui
