#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace ui {

// Values of types the toolkit does not know (an app's palette, its services), each keyed by its
// type, that flow down the tree with the rest of the environment. Setting a type again below
// shadows the value above for the views below only. Copies are cheap: they share the values, which
// are immutable.
class EnvironmentValues {
 public:
  // The value of `T` nearest above, or null when none was set.
  template <class T>
  const T* find() const {
    return static_cast<const T*>(find(std::type_index(typeid(T))));
  }

  // These values with `value` set for `T`.
  template <class T>
  EnvironmentValues with(T value) const {
    return with(std::type_index(typeid(T)), std::make_shared<const T>(std::move(value)));
  }

  bool empty() const { return head_ == nullptr; }

  const void* find(std::type_index type) const {
    for (const Entry* entry = head_.get(); entry != nullptr; entry = entry->next.get()) {
      if (entry->type == type) return entry->value.get();
    }
    return nullptr;
  }

  EnvironmentValues with(std::type_index type, std::shared_ptr<const void> value) const {
    EnvironmentValues result;
    result.head_ = std::make_shared<const Entry>(Entry{type, std::move(value), head_});
    return result;
  }

 private:
  // A short list, newest first: a tree carries a handful of these, and a lookup that stops at the
  // nearest entry is what makes a value set below shadow the one above.
  struct Entry {
    std::type_index type;
    std::shared_ptr<const void> value;
    std::shared_ptr<const Entry> next;
  };
  std::shared_ptr<const Entry> head_;
};

}  // namespace ui
