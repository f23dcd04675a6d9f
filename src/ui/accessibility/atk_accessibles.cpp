/*
 * Keeps the latest AccessibleModel and the ATK objects made for it, and turns each new model into
 * ATK signals. update swaps in the new model, asks accessibleChanges for the differences, reports
 * removed children, drops objects whose keys left the model, then reports additions, name, state
 * and text changes, a shown window and focus. object() makes an object on first request and
 * remakes it when an item's role changes, since an object's type fixes which interfaces it has.
 * The application object is made up front and is never dropped. While it lives, the instance is
 * the current one that all ATK callbacks resolve keys against.
 */
#include "ui/accessibility/atk_accessibles.h"

#include <unordered_map>
#include <utility>

#include "ui/accessibility/accessible_changes.h"
#include "ui/accessibility/atk_object_types.h"

namespace ui {
namespace {

// ATK_STATE_INVALID covers a value outside the listed enumerators.
AtkStateType atkState(AccessibleChange::State state) {
  switch (state) {
    case AccessibleChange::State::focused:
      return ATK_STATE_FOCUSED;
    case AccessibleChange::State::selected:
      return ATK_STATE_SELECTED;
    case AccessibleChange::State::checked:
      return ATK_STATE_CHECKED;
    case AccessibleChange::State::showing:
      return ATK_STATE_SHOWING;
  }
  return ATK_STATE_INVALID;
}

// Signals count characters, not bytes: "héllo" is 6 bytes but 5 characters.
gint characterLength(const std::string& text) {
  return static_cast<gint>(g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size())));
}

}  // namespace

// The objects made so far, each with the role it was made for: an accessible whose role needs
// other interfaces gets a new object.
struct AtkAccessibles::Objects {
  // Each entry holds the one reference taken at creation, released in drop or in the destructor.
  struct Made {
    AtkObject* object;
    AccessibleRole role;
  };
  std::unordered_map<std::uint64_t, Made> made;

  ~Objects() {
    for (auto& [key, entry] : made) g_object_unref(entry.object);
  }
  // Lets go of an object the model no longer has; a reader holding it sees it gone.
  void drop(std::uint64_t key) {
    const auto found = made.find(key);
    if (found == made.end()) return;
    AtkObject* object = found->second.object;
    made.erase(found);
    // DEFUNCT is announced before the reference is released, so the object is still alive while
    // listeners handle the notification.
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(object);
  }
};

AtkAccessibles::AtkAccessibles(std::string applicationName, AccessibleActions& actions)
    : applicationName_(std::move(applicationName)),
      actions_(actions),
      objects_(std::make_unique<Objects>()) {
  // Before the first update the model holds only the window item, so a reader asking early still
  // finds the window.
  AccessibleItem window;
  window.key = accessibleWindowKey;
  window.role = AccessibleRole::frame;
  window.name = applicationName_;
  window.states.showing = true;
  model_.items.push_back(window);
  model_.indexOfKey.emplace(window.key, 0);
  // From here on, ATK callbacks on any object resolve their keys against this instance's model.
  setCurrentAccessibles(this);
  // Made eagerly because root() uses at(), which throws if the entry is missing.
  objects_->made.emplace(
      accessibleApplicationKey,
      Objects::Made{newAccessibleObject(accessibleApplicationKey, AccessibleRole::panel),
                    AccessibleRole::panel});
}

AtkAccessibles::~AtkAccessibles() {
  // Objects that readers still hold outlive this instance; with no current instance, their
  // callbacks return empty values and their state set reports DEFUNCT.
  setCurrentAccessibles(nullptr);
}

AtkObject* AtkAccessibles::root() const {
  return objects_->made.at(accessibleApplicationKey).object;
}

AtkObject* AtkAccessibles::object(std::uint64_t key) {
  if (key == accessibleApplicationKey) return root();
  const AccessibleItem* item = model_.find(key);
  if (item == nullptr) return nullptr;
  const auto found = objects_->made.find(key);
  if (found != objects_->made.end()) {
    // Example: an item that was a label and is now an entry gets a new entry-typed object, so it
    // has AtkText; the old object is dropped as DEFUNCT.
    if (found->second.role == item->role) return found->second.object;
    objects_->drop(key);
  }
  AtkObject* made = newAccessibleObject(key, item->role);
  objects_->made.emplace(key, Objects::Made{made, item->role});
  return made;
}

void AtkAccessibles::update(AccessibleModel model) {
  // before is kept only for the diff. model_ is already the new model, so object() below resolves
  // keys against it.
  const AccessibleModel before = std::exchange(model_, std::move(model));
  const std::vector<AccessibleChange> changes = accessibleChanges(before, model_);
  // Objects of accessibles that left: told to their parents (while the parent's index of them is
  // still known), then let go.
  for (const AccessibleChange& change : changes) {
    if (change.kind != AccessibleChange::Kind::childRemoved) continue;
    const auto found = objects_->made.find(change.key);
    // An object no reader ever asked for had no listeners and needs no signal.
    if (found == objects_->made.end()) continue;
    if (AtkObject* parent = object(change.parent)) {
      g_signal_emit_by_name(parent, "children-changed::remove", -1, found->second.object);
    }
  }
  // The iterator moves past the entry before drop erases it, so the erase does not invalidate the
  // iterator in use.
  for (auto it = objects_->made.begin(); it != objects_->made.end();) {
    const std::uint64_t key = it->first;
    ++it;
    if (key != accessibleApplicationKey && model_.find(key) == nullptr) objects_->drop(key);
  }
  for (const AccessibleChange& change : changes) {
    switch (change.kind) {
      case AccessibleChange::Kind::childRemoved:
        break;
      case AccessibleChange::Kind::childAdded:
        if (AtkObject* parent = object(change.parent)) {
          g_signal_emit_by_name(parent, "children-changed::add", change.index, object(change.key));
        }
        break;
      case AccessibleChange::Kind::nameChanged:
        // Only objects already made are notified; calling object() unguarded would make a new
        // object that nobody listens to.
        if (objects_->made.count(change.key) != 0) {
          g_object_notify(G_OBJECT(object(change.key)), "accessible-name");
        }
        break;
      case AccessibleChange::Kind::stateChanged:
        if (objects_->made.count(change.key) != 0) {
          atk_object_notify_state_change(object(change.key), atkState(change.state),
                                         change.value ? TRUE : FALSE);
        }
        break;
      case AccessibleChange::Kind::textChanged: {
        AtkObject* entry = object(change.key);
        // The whole value is reported as replaced at offset 0: the old text is removed, then the
        // new text is inserted, each with its length in characters.
        if (!change.before.empty()) {
          g_signal_emit_by_name(entry, "text-remove", 0, characterLength(change.before),
                                change.before.c_str());
        }
        if (!change.after.empty()) {
          g_signal_emit_by_name(entry, "text-insert", 0, characterLength(change.after),
                                change.after.c_str());
        }
        break;
      }
      case AccessibleChange::Kind::windowShown: {
        AtkObject* window = object(change.key);
        // A shown window is announced as showing, then created, then activated, in that order.
        atk_object_notify_state_change(window, ATK_STATE_SHOWING, TRUE);
        g_signal_emit_by_name(window, "create");
        g_signal_emit_by_name(window, "activate");
        break;
      }
      case AccessibleChange::Kind::focused:
        atk_object_notify_state_change(object(change.key), ATK_STATE_FOCUSED, TRUE);
        break;
    }
  }
}

}  // namespace ui
