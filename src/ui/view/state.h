#pragma once

#include <concepts>
#include <memory>
#include <typeindex>
#include <utility>

#include "ui/view/binding.h"

namespace ui {
namespace detail {

// Storage of one State field, owned by the runtime under the identity of the view that declares
// it. `changed` reaches the runtime (weakly: a slot can outlive its runtime in a finished task).
struct StateSlotBase {
  virtual ~StateSlotBase() = default;
  std::weak_ptr<std::function<void()>> changed;
  // The type (as the compiler names it) of the composite view the slot belongs to, so that a view
  // that keeps changing its own state can be named.
  const char* owner = nullptr;
  void notifyChanged() const;
};

// The owner of the slot written last (main thread only): what a build loop that never settles
// reports.
inline const char* lastChangedStateOwner = nullptr;

inline void StateSlotBase::notifyChanged() const {
  lastChangedStateOwner = owner;
  if (const auto callback = changed.lock()) (*callback)();
}

template <class T>
struct StateSlot final : StateSlotBase {
  explicit StateSlot(T initial) : value(std::move(initial)) {}
  T value;
};

// Finds the slot for the State member at `member` of the composite view whose body() is being
// built; `make` creates it on first use. Outside a build (a view used on its own in a test) the
// slot is a private one that nothing keeps.
std::shared_ptr<StateSlotBase> resolveStateSlot(
    const void* member, std::type_index type,
    const std::function<std::shared_ptr<StateSlotBase>()>& make);

// Whether `member` is a State member of a composite view whose body() is being built.
bool isStateMemberBeingBuilt(const void* member);

}  // namespace detail

// A field of a composite view that outlives rebuilds. Declare it as a member with its initial
// value; read and write it from body() and from actions:
//
//   struct SearchPanel {
//     ...
//     ui::State<std::string> query{"tea"};
//     ui::View body() const;   // uses query.get(), query.binding()
//   };
//
// The value lives in the runtime, keyed by the view's identity, and starts again from the initial
// value when that identity leaves the tree and comes back. Actions may capture `this` (the view
// value stays alive until the next rebuild); work that outlives the frame (tasks, background
// results) must capture `binding()` instead. Main thread only.
template <class T>
class State {
 public:
  State() : initial_() {}
  State(T initial) : initial_(std::move(initial)) {}  // NOLINT: reads like a declaration default
  // A copy made while its view is being built (an action capturing the State by value) holds the
  // member's slot, so the action writes the view's state even if it runs before the next build;
  // a copy made outside a build (the view value handed around) resolves when it is built.
  State(const State& other) : initial_(other.initial_), slot_(other.slot_) {
    if (!slot_ && detail::isStateMemberBeingBuilt(&other)) slot_ = other.shared();
  }
  State& operator=(const State& other) {
    if (this != &other) *this = State(other);
    return *this;
  }
  State(State&&) noexcept = default;
  State& operator=(State&&) noexcept = default;

  const T& get() const { return slot().value; }
  const T& operator*() const { return get(); }
  const T* operator->() const { return &get(); }

  void set(T value) const {
    StateSlot& s = slot();
    if constexpr (std::equality_comparable<T>) {
      if (s.value == value) return;
    }
    s.value = std::move(value);
    s.notifyChanged();
  }

  Binding<T> binding() const {
    std::shared_ptr<StateSlot> s = shared();
    return Binding<T>([s] { return s->value; },
                      [s](T value) {
                        if constexpr (std::equality_comparable<T>) {
                          if (s->value == value) return;
                        }
                        s->value = std::move(value);
                        s->notifyChanged();
                      });
  }

 private:
  using StateSlot = detail::StateSlot<T>;

  std::shared_ptr<StateSlot> shared() const {
    if (!slot_) {
      slot_ = std::static_pointer_cast<StateSlot>(detail::resolveStateSlot(
          this, typeid(T), [this] { return std::make_shared<StateSlot>(initial_); }));
    }
    return slot_;
  }
  StateSlot& slot() const { return *shared(); }

  T initial_;
  mutable std::shared_ptr<StateSlot> slot_;
};

}  // namespace ui
