#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace ui {

// Reads and writes one value owned elsewhere (a State, a field of a parent's state). Writing
// through a binding to State schedules a redraw. Main thread only.
template <class T>
class Binding {
 public:
  Binding(std::function<T()> get, std::function<void(T)> set)
      : get_(std::move(get)), set_(std::move(set)) {}

  // A binding to a value nobody owns: reads `value`, writes go nowhere. For previews and tests.
  static Binding constant(T value) {
    return Binding([value] { return value; }, [](T) {});
  }

  T get() const { return get_(); }
  void set(T value) const { set_(std::move(value)); }
  T operator*() const { return get(); }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
};

}  // namespace ui
