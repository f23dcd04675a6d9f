/*
 * Pairs the items of two accessible models by key and lists what changed between them. Removals
 * come first, then additions, each told only at the top of a subtree whose parent is in both
 * models. Name, text and state changes, newly shown dialogs and the one focus move are kept in
 * separate lists and appended in that order.
 */
#include "ui/accessibility/accessible_changes.h"

namespace ui {
namespace {

using Change = AccessibleChange;

// Appends one stateChanged per flag that differs, in the order selected, checked, showing, then
// focus lost.
void compareStates(const AccessibleItem& was, const AccessibleItem& now,
                   std::vector<Change>& changes) {
  const auto state = [&](Change::State which, bool before, bool after) {
    if (before == after) return;
    Change change{Change::Kind::stateChanged, now.key};
    change.state = which;
    change.value = after;
    changes.push_back(change);
  };
  state(Change::State::selected, was.states.selected, now.states.selected);
  state(Change::State::checked, was.states.checked, now.states.checked);
  state(Change::State::showing, was.states.showing, now.states.showing);
  // Focus gained is told last, once; losing it is a state of the control that had it.
  if (was.states.focused && !now.states.focused) {
    state(Change::State::focused, true, false);
  }
}

bool isWindow(AccessibleRole role) {
  return role == AccessibleRole::dialog || role == AccessibleRole::alert;
}

}  // namespace

std::vector<AccessibleChange> accessibleChanges(const AccessibleModel& before,
                                                const AccessibleModel& after) {
  std::vector<Change> changes;
  for (const AccessibleItem& was : before.items) {
    if (after.find(was.key) != nullptr || was.parent < 0) continue;
    // Only the top of a subtree that left is told: its parent stays.
    const std::uint64_t parent = before.items[static_cast<size_t>(was.parent)].key;
    // When a sheet leaves with its content, only the sheet is told, because its children's parent
    // left too.
    if (after.find(parent) == nullptr) continue;
    Change change{Change::Kind::childRemoved, was.key};
    change.parent = parent;
    changes.push_back(change);
  }
  std::vector<Change> inPlace;
  std::vector<Change> shown;
  // Zero stands for no focus move.
  std::uint64_t focused = 0;
  for (const AccessibleItem& now : after.items) {
    const AccessibleItem* was = before.find(now.key);
    // This is checked before the branch on `was`, so an item that arrives already focused counts
    // too. When several items newly gain focus, the last in `after` order is the one told.
    if (now.states.focused && (was == nullptr || !was->states.focused)) focused = now.key;
    if (was == nullptr) {
      if (now.parent < 0) continue;
      const AccessibleItem& parent = after.items[static_cast<size_t>(now.parent)];
      // A reader learns what lies below a new accessible from the accessible itself.
      if (before.find(parent.key) == nullptr) continue;
      Change change{Change::Kind::childAdded, now.key};
      change.parent = parent.key;
      // `index` is the new item's position among its parent's children in `after`.
      for (size_t i = 0; i < parent.children.size(); ++i) {
        if (after.items[static_cast<size_t>(parent.children[i])].key == now.key) {
          change.index = static_cast<int>(i);
        }
      }
      changes.push_back(change);
      if (isWindow(now.role)) shown.push_back({Change::Kind::windowShown, now.key});
      continue;
    }
    if (was->name != now.name) inPlace.push_back({Change::Kind::nameChanged, now.key});
    if (was->text != now.text) {
      Change change{Change::Kind::textChanged, now.key};
      change.before = was->text;
      change.after = now.text;
      inPlace.push_back(change);
    }
    compareStates(*was, now, inPlace);
  }
  changes.insert(changes.end(), inPlace.begin(), inPlace.end());
  changes.insert(changes.end(), shown.begin(), shown.end());
  if (focused != 0) changes.push_back({Change::Kind::focused, focused});
  return changes;
}

}  // namespace ui
