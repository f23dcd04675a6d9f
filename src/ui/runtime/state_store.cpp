// Per-identity state and what views declare while they are built.
#include "ui/runtime/state_store.h"

#include <algorithm>

#include "ui/runtime/build_checks.h"

namespace ui {

StateStore::StateStore(std::function<void()> invalidate)
    : invalidator_(std::make_shared<std::function<void()>>(std::move(invalidate))) {}

StateStore::~StateStore() {
  for (auto& [id, task] : tasks_) task.token.cancel();
}

StateStore::Scope& StateStore::scope(Identity id) {
  Scope& s = scopes_[id];
  s.visited = true;
  return s;
}

void StateStore::beginBuild() {
  for (auto& [id, s] : scopes_) s.visited = false;
  appearing_.clear();
  requestedTasks_.clear();
  interactive_.clear();
}

std::vector<std::function<void()>> StateStore::finishBuild(std::vector<Scope>* dropped) {
  std::vector<std::function<void()>> effects;
  for (auto it = scopes_.begin(); it != scopes_.end();) {
    if (it->second.visited) {
      ++it;
      continue;
    }
    if (dropped != nullptr) dropped->push_back(std::move(it->second));
    it = scopes_.erase(it);
  }

  // Appear: identities seen now that were not seen last frame.
  std::unordered_set<Identity, IdentityHash> present;
  for (auto& [id, action] : appearing_) {
    present.insert(id);
    if (!appeared_.contains(id)) effects.push_back(std::move(action));
  }
  appeared_ = std::move(present);

  // Tasks: cancel those whose view left or whose id changed, then start the new ones.
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    const auto requested = requestedTasks_.find(it->first);
    if (requested == requestedTasks_.end() || requested->second.first != it->second.taskId) {
      it->second.token.cancel();
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [id, request] : requestedTasks_) {
    if (tasks_.contains(id)) continue;
    TaskRecord record{request.first, platform::CancellationToken{}};
    tasks_.emplace(id, record);
    effects.push_back([work = std::move(request.second), token = record.token] {
      if (!token.isCancelled()) work(token);
    });
  }
  return effects;
}

std::any& StateStore::elementSlot(Identity id, std::type_index type) {
  return scope(id).internals[type];
}

void StateStore::enterComposite(Identity id, const void* base, size_t size, const char* typeName) {
  compositeStack_.push_back(&scope(id));
  compositeBytes_.emplace_back(base, size);
  compositeNames_.push_back(typeName);
}

void StateStore::leaveComposite() {
  compositeStack_.pop_back();
  compositeBytes_.pop_back();
  compositeNames_.pop_back();
}

bool StateStore::isStateMember(const void* member) const {
  const auto* address = static_cast<const char*>(member);
  return std::any_of(compositeBytes_.begin(), compositeBytes_.end(), [&](const auto& bytes) {
    const auto* start = static_cast<const char*>(bytes.first);
    return address >= start && address < start + bytes.second;
  });
}

std::shared_ptr<detail::StateSlotBase> StateStore::stateSlot(
    const void* member, std::type_index type,
    const std::function<std::shared_ptr<detail::StateSlotBase>()>& make) {
  // The member belongs to the innermost composite whose bytes contain it.
  for (size_t i = compositeStack_.size(); i-- > 0;) {
    const auto [base, size] = compositeBytes_[i];
    const auto* address = static_cast<const char*>(member);
    const auto* start = static_cast<const char*>(base);
    if (address < start || address >= start + size) continue;
    const size_t offset = static_cast<size_t>(address - start);
    auto& slot = compositeStack_[i]->slots[{offset, type}];
    if (!slot) {
      slot = make();
      slot->changed = invalidator_;
      slot->owner = compositeNames_[i];
    }
    return slot;
  }
  if (checksBuilds)
    failStateOutsideComposite(compositeNames_.empty() ? nullptr : compositeNames_.back());
  return make();
}

void StateStore::registerAppear(Identity id, std::function<void()> action) {
  scope(id);
  appearing_[id] = std::move(action);
}

void StateStore::registerTask(Identity id, const std::string& taskId, TaskWork work) {
  scope(id);
  requestedTasks_[id] = {taskId, std::move(work)};
}

Element* StateStore::interactiveElement(Identity id) const {
  const auto found = interactive_.find(id);
  return found == interactive_.end() ? nullptr : found->second;
}

}  // namespace ui
