#pragma once

#include <optional>

#include "ui/core/geometry.h"
#include "ui/core/pointer_velocity.h"
#include "ui/layout/identity.h"
#include "ui/runtime/runtime.h"

namespace ui {

// One finger (or mouse button) from down to up: where it started, and what its drag moves once
// that is decided. Shared by input routing and the layout of a sheet that is being dragged.
struct Runtime::PointerSession {
  enum class Mode { undecided, scroll, sheetDrag, outside };
  Point start;
  Point last;
  Mode mode = Mode::undecided;
  std::optional<Identity> scrollView;
  Layer::Kind layer = Layer::Kind::content;
  // Where the pointer was lately, for the speed a scroll view flings on with.
  PointerVelocity velocity;
  // The scroll view this touch stopped in its motion: the touch only holds it, it taps nothing.
  std::optional<Identity> caught;
};

}  // namespace ui
