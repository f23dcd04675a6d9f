#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/accessibility/accessible_model.h"

namespace ui {

// One thing assistive technology is told about between two drawn frames.
struct AccessibleChange {
  enum class Kind {
    childRemoved,  // `key` left `parent`
    childAdded,    // `key` joined `parent` at `index`
    nameChanged,
    stateChanged,  // `state` of `key` is now `value`
    textChanged,   // an entry's value went from `before` to `after`
    windowShown,   // a dialog or alert came up
    focused,       // keyboard focus moved to `key`
  };
  enum class State { focused, selected, checked, showing };

  Kind kind;
  std::uint64_t key = 0;
  std::uint64_t parent = 0;
  int index = 0;
  State state = State::focused;
  bool value = false;
  std::string before;
  std::string after;
};

// What changed from `before` to `after`, in the order it is best told: what left, what came,
// what changed in place, then the dialogs shown and where focus went.
std::vector<AccessibleChange> accessibleChanges(const AccessibleModel& before,
                                                const AccessibleModel& after);

}  // namespace ui
