#pragma once

#include <vector>

#include "ui/runtime/state_store.h"
#include "ui/view/view.h"

namespace ui {

// What leaving layers' elements still refer to after the frame that built them is replaced: its
// views, and the state scopes the new frame dropped.
struct RetiredFrame {
  std::vector<View> views;
  std::vector<StateStore::Scope> scopes;
};

}  // namespace ui
