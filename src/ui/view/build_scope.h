#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "ui/core/geometry.h"
#include "ui/layout/element_host.h"
#include "ui/view/binding.h"
#include "ui/view/state.h"
#include "ui/view/view.h"

namespace ui {

// Where a view tree is turned into elements: what views declare while they are built (state,
// appear actions, tasks, presentations, interactive elements) goes here, and elements get the
// per-identity state they need from here. The runtime implements it; views and elements never
// see the runtime itself. Main thread only, and only during a build unless said otherwise.
class BuildScope : public ElementHost {
 public:
  // Per-identity state of toolkit elements (caret, scroll offset, ...), created on first use and
  // dropped with the identity. The reference stays valid while the identity is in the tree.
  template <class T>
  T& elementState(Identity id) {
    std::any& slot = elementSlot(id, typeid(T));
    if (!slot.has_value()) slot = std::make_shared<T>();
    return *std::any_cast<std::shared_ptr<T>&>(slot);
  }

  // Composite views: their State members resolve against the innermost open composite.
  // `typeName` is the composite's type as the compiler names it (typeid), for messages.
  virtual void enterComposite(Identity id, const void* base, size_t size, const char* typeName) = 0;
  virtual void leaveComposite() = 0;
  virtual std::shared_ptr<detail::StateSlotBase> stateSlot(
      const void* member, std::type_index type,
      const std::function<std::shared_ptr<detail::StateSlotBase>()>& make) = 0;
  // Whether `member` lies inside a composite being built (a State member it would resolve).
  virtual bool isStateMember(const void* member) const = 0;

  virtual void registerAppear(Identity id, std::function<void()> action) = 0;
  virtual void registerTask(Identity id, const std::string& taskId, TaskWork work) = 0;
  virtual void registerSheet(Identity presenter, Binding<bool> isPresented,
                             std::function<View()> content) = 0;
  virtual void registerAlert(Identity presenter, AlertContent alert,
                             std::function<void()> onDismiss) = 0;
  // An element that takes taps, focus or text input this frame.
  virtual void registerInteractive(Element* element) = 0;
  virtual void setPreferredColorScheme(ColorScheme scheme) = 0;
  // Keeps a view value built this frame alive until the next frame's tree replaces this one, so
  // actions of its elements may refer to the composite values they came from.
  virtual void retain(View view) = 0;

  // For actions of built elements, any time while they are in the tree.
  virtual void openURL(const std::string& url) = 0;
  virtual void openShare(std::string url) = 0;
  virtual Size windowSize() const = 0;

 protected:
  ~BuildScope() = default;
  // The storage slot of `type` under `id`, empty on first use.
  virtual std::any& elementSlot(Identity id, std::type_index type) = 0;
};

// The scope whose tree is being built on this thread, or null outside a build.
BuildScope* currentBuildScope();

// Makes a scope the current one on this thread while it lives.
class ActiveBuildScope {
 public:
  explicit ActiveBuildScope(BuildScope& scope);
  ~ActiveBuildScope();
  ActiveBuildScope(const ActiveBuildScope&) = delete;
  ActiveBuildScope& operator=(const ActiveBuildScope&) = delete;

 private:
  BuildScope* previous_;
};

}  // namespace ui
