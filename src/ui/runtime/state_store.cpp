// The runtime as a build scope: per-identity state and what views declare while they are built.
#include "ui/runtime/runtime.h"

#include <algorithm>

#include "ui/runtime/build_checks.h"

namespace ui {

Runtime::Scope& Runtime::scope(Identity id) {
  Scope& s = scopes_[id];
  s.visited = true;
  return s;
}

std::any& Runtime::elementSlot(Identity id, std::type_index type) {
  return scope(id).internals[type];
}

void Runtime::enterComposite(Identity id, const void* base, size_t size, const char* typeName) {
  compositeStack_.push_back(&scope(id));
  compositeBytes_.emplace_back(base, size);
  compositeNames_.push_back(typeName);
}

void Runtime::leaveComposite() {
  compositeStack_.pop_back();
  compositeBytes_.pop_back();
  compositeNames_.pop_back();
}

bool Runtime::isStateMember(const void* member) const {
  const auto* address = static_cast<const char*>(member);
  return std::any_of(compositeBytes_.begin(), compositeBytes_.end(), [&](const auto& bytes) {
    const auto* start = static_cast<const char*>(bytes.first);
    return address >= start && address < start + bytes.second;
  });
}

std::shared_ptr<detail::StateSlotBase> Runtime::stateSlot(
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

void Runtime::registerAppear(Identity id, std::function<void()> action) {
  scope(id);
  appearing_[id] = std::move(action);
}

void Runtime::registerTask(Identity id, const std::string& taskId, TaskWork work) {
  scope(id);
  requestedTasks_[id] = {taskId, std::move(work)};
}

void Runtime::registerSheet(Identity presenter, Binding<bool> isPresented,
                            std::function<View()> content) {
  // Several sheets may hang off one view; tell them apart by their order there.
  const auto same = std::count_if(sheets_.begin(), sheets_.end(), [&](const SheetRecord& sheet) {
    return sheet.declaredBy == presenter;
  });
  sheets_.push_back({presenter.child(static_cast<uint64_t>(same)), std::move(isPresented),
                     std::move(content), presenter});
}

void Runtime::registerAlert(Identity presenter, AlertContent alert,
                            std::function<void()> onDismiss) {
  alert_ = AlertRecord{presenter, std::move(alert), std::move(onDismiss)};
}

void Runtime::registerInteractive(Element* element) {
  interactive_[element->id()] = element;
}

void Runtime::setPreferredColorScheme(ColorScheme scheme) {
  preferredScheme_ = scheme;
}

Element* Runtime::interactiveElement(Identity id) const {
  const auto found = interactive_.find(id);
  return found == interactive_.end() ? nullptr : found->second;
}

}  // namespace ui
