#pragma once

#include <typeinfo>

#include "ui/layout/environment.h"

namespace ui {

// The environment of the composite view whose body() runs on this thread, or null outside a body.
const Environment* bodyEnvironment();

// Makes `environment` the one that bodies read while it lives; the build sets it around each
// body() it calls.
class BodyEnvironment {
 public:
  explicit BodyEnvironment(const Environment& environment);
  ~BodyEnvironment();
  BodyEnvironment(const BodyEnvironment&) = delete;
  BodyEnvironment& operator=(const BodyEnvironment&) = delete;

 private:
  const Environment* previous_;
};

namespace detail {
[[noreturn]] void missingEnvironmentValue(const std::type_info& type, bool insideBody);
}  // namespace detail

// The value of `T` that a view above this one set with `.environment(value)`, read in a body():
//
//   ui::View SearchPanel::body() const {
//     const Theme& theme = ui::environment<Theme>();
//     ...
//   }
//
// The reference holds while the body runs; an action that runs later captures a copy of what it
// needs. Throws std::logic_error, naming the type, when no view above set a `T`, or when called
// outside a body (a body called by hand rather than built in a tree).
template <class T>
const T& environment() {
  const Environment* current = bodyEnvironment();
  const T* value = current != nullptr ? current->values.find<T>() : nullptr;
  if (value == nullptr) detail::missingEnvironmentValue(typeid(T), current != nullptr);
  return *value;
}

}  // namespace ui
