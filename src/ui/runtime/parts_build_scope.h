#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "ui/runtime/presentation_stack.h"
#include "ui/runtime/state_store.h"
#include "ui/view/build_scope.h"

namespace ui {

// What a build scope asks that the state store and the presentation stack answer themselves:
// composites and their state, appear actions, tasks, interactive elements and their slots from
// the store; sheets, alerts, the share panel and the colour scheme from the stack. A scope built
// around the two (the runtime; a test of the stack alone) adds what depends on the window: its
// size, input, services and the views a build keeps alive.
//
// The two are the deriving scope's own members, made after this base: it only keeps references
// to them here and uses them once building starts.
class PartsBuildScope : public BuildScope {
 public:
  PartsBuildScope(StateStore& store, PresentationStack& stack) : store_(store), stack_(stack) {}

  void enterComposite(Identity id, const void* base, size_t size, const char* typeName) override {
    store_.enterComposite(id, base, size, typeName);
  }
  void leaveComposite() override { store_.leaveComposite(); }
  std::shared_ptr<detail::StateSlotBase> stateSlot(
      const void* member, std::type_index type,
      const std::function<std::shared_ptr<detail::StateSlotBase>()>& make) override {
    return store_.stateSlot(member, type, make);
  }
  bool isStateMember(const void* member) const override { return store_.isStateMember(member); }

  void registerAppear(Identity id, std::function<void()> action) override {
    store_.registerAppear(id, std::move(action));
  }
  void registerTask(Identity id, const std::string& taskId, TaskWork work) override {
    store_.registerTask(id, taskId, std::move(work));
  }
  void registerSheet(Identity presenter, Binding<bool> isPresented,
                     std::function<View()> content) override {
    stack_.registerSheet(presenter, std::move(isPresented), std::move(content));
  }
  void registerAlert(Identity presenter, AlertContent alert,
                     std::function<void()> onDismiss) override {
    stack_.registerAlert(presenter, std::move(alert), std::move(onDismiss));
  }
  void registerInteractive(Element* element) override { store_.registerInteractive(element); }
  void setPreferredColorScheme(ColorScheme scheme) override {
    stack_.setPreferredColorScheme(scheme);
  }
  void openShare(std::string url) override { stack_.openShare(std::move(url)); }

 private:
  std::any& elementSlot(Identity id, std::type_index type) override {
    return store_.elementSlot(id, type);
  }

  StateStore& store_;
  PresentationStack& stack_;
};

}  // namespace ui
