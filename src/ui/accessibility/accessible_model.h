#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/runtime/runtime.h"

namespace ui {

// What an accessible is, in the words assistive technology uses.
enum class AccessibleRole {
  frame,
  panel,
  scrollPane,
  label,
  heading,
  image,
  pushButton,
  toggleButton,
  link,
  pageTabList,
  pageTab,
  entry,
  radioGroup,
  radioButton,
  dialog,
  alert,
};

const char* accessibleRoleName(AccessibleRole role);

struct AccessibleStates {
  bool focusable = false;
  bool focused = false;
  bool selectable = false;
  bool selected = false;
  bool checkable = false;
  bool checked = false;
  bool editable = false;
  bool modal = false;
  // Inside the window and, in a scroll view, inside its visible part.
  bool showing = false;
  bool operator==(const AccessibleStates&) const = default;
};

// One accessible of a laid-out frame.
struct AccessibleItem {
  // Stable from frame to frame while the same element stands for it.
  std::uint64_t key = 0;
  AccessibleRole role = AccessibleRole::panel;
  std::string name;
  std::string description;
  // An entry's value and its prompt.
  std::string text;
  std::string placeholder;
  Rect frame;  // window points
  AccessibleStates states;
  // Doing its action is a tap at the middle of its frame.
  bool actionable = false;
  // Marked private on screen. Readers still get it (they speak to the person it belongs to);
  // nothing writes it anywhere else.
  bool privacySensitive = false;
  int parent = -1;
  std::vector<int> children;
};

// The accessible form of a laid-out frame: items[0] is the window, the others follow in reading
// order, each after its parent.
struct AccessibleModel {
  std::vector<AccessibleItem> items;
  std::unordered_map<std::uint64_t, int> indexOfKey;

  const AccessibleItem* find(std::uint64_t key) const {
    const auto found = indexOfKey.find(key);
    return found == indexOfKey.end() ? nullptr : &items[static_cast<size_t>(found->second)];
  }
};

// The key of the window's own accessible.
inline constexpr std::uint64_t accessibleWindowKey = 1;

// Reads the laid-out layers (Runtime::tree()) as assistive technology sees them: one accessible
// per control, text, named group, scroll view and presentation; shapes and icons only as part of
// what they label. Layers on their way out are left out.
AccessibleModel accessibleModel(const std::vector<TreeLayer>& layers, Size window,
                                const std::string& title);

}  // namespace ui
