#pragma once

#include <optional>

#include "ui/core/geometry.h"
#include "ui/core/pointer_velocity.h"
#include "ui/layout/identity.h"
#include "ui/runtime/layer.h"

namespace ui {

// What a finger's drag moves, decided once it passes the drag slop: a scroll view, the top sheet,
// or nothing (a touch outside the top layer).
enum class PointerMode { undecided, scroll, sheetDrag, outside };

// One finger (or mouse button) from down to up: where it started, and what its drag moves once
// that is decided.
struct PointerSession {
  Point start;
  Point last;
  PointerMode mode = PointerMode::undecided;
  std::optional<Identity> scrollView;
  LayerKind layer = LayerKind::content;
  // Where the pointer was lately, for the speed a scroll view flings on with.
  PointerVelocity velocity;
  // The scroll view this touch stopped in its motion: the touch only holds it, it taps nothing.
  std::optional<Identity> caught;
};

}  // namespace ui
