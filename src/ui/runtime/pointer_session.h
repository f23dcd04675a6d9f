#pragma once

#include <optional>

#include "ui/core/geometry.h"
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
};

}  // namespace ui
