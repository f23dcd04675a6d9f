#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/cancellation.h"
#include "ui/layout/element.h"
#include "ui/layout/identity.h"
#include "ui/view/build_scope.h"
#include "ui/view/state.h"

namespace ui {

// What outlives one build, keyed by identity: each composite view's State, each element's
// internal state, the appear actions and tasks views declare, and the interactive elements of the
// frame built last. A scope not visited by a build is dropped at its end. Main thread only.
class StateStore {
 public:
  struct Scope {
    bool visited = false;
    // Keyed by the member's offset in the composite value and the stored type.
    std::map<std::pair<size_t, std::type_index>, std::shared_ptr<detail::StateSlotBase>> slots;
    std::unordered_map<std::type_index, std::any> internals;
  };

  // `invalidate` is what a State's write calls.
  explicit StateStore(std::function<void()> invalidate);
  // Cancels every running task.
  ~StateStore();
  StateStore(const StateStore&) = delete;
  StateStore& operator=(const StateStore&) = delete;

  // A build starts: every scope is unvisited and views declare their actions afresh.
  void beginBuild();
  // The build ended: drops the scopes it did not visit (into `dropped` when given, for what still
  // draws with them) and returns what must run now: appear actions of views that were not there
  // before, and tasks that start. Tasks whose view left or whose id changed are cancelled.
  std::vector<std::function<void()>> finishBuild(std::vector<Scope>* dropped);

  std::any& elementSlot(Identity id, std::type_index type);
  void enterComposite(Identity id, const void* base, size_t size, const char* typeName);
  void leaveComposite();
  // The slot of a State member of the innermost composite being built whose bytes hold it.
  std::shared_ptr<detail::StateSlotBase> stateSlot(
      const void* member, std::type_index type,
      const std::function<std::shared_ptr<detail::StateSlotBase>()>& make);
  bool isStateMember(const void* member) const;

  void registerAppear(Identity id, std::function<void()> action);
  void registerTask(Identity id, const std::string& taskId, TaskWork work);
  void registerInteractive(Element* element) { interactive_[element->id()] = element; }
  // The element of the current frame with this identity, if it is interactive.
  Element* interactiveElement(Identity id) const;

  size_t scopeCount() const { return scopes_.size(); }
  size_t runningTasks() const { return tasks_.size(); }

 private:
  struct TaskRecord {
    std::string taskId;
    platform::CancellationToken token;
  };
  Scope& scope(Identity id);

  std::shared_ptr<std::function<void()>> invalidator_;
  std::unordered_map<Identity, Scope, IdentityHash> scopes_;
  std::vector<Scope*> compositeStack_;
  std::vector<std::pair<const void*, size_t>> compositeBytes_;
  std::vector<const char*> compositeNames_;
  std::unordered_map<Identity, std::function<void()>, IdentityHash> appearing_;
  std::unordered_set<Identity, IdentityHash> appeared_;
  std::unordered_map<Identity, TaskRecord, IdentityHash> tasks_;
  std::unordered_map<Identity, std::pair<std::string, TaskWork>, IdentityHash> requestedTasks_;
  std::unordered_map<Identity, Element*, IdentityHash> interactive_;
};

}  // namespace ui
