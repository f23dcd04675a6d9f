#include "ui/view/build_scope.h"

namespace ui {
namespace {

thread_local BuildScope* buildingScope = nullptr;

}  // namespace

BuildScope* currentBuildScope() {
  return buildingScope;
}

ActiveBuildScope::ActiveBuildScope(BuildScope& scope) : previous_(buildingScope) {
  buildingScope = &scope;
}

ActiveBuildScope::~ActiveBuildScope() {
  buildingScope = previous_;
}

namespace detail {

std::shared_ptr<StateSlotBase> resolveStateSlot(
    const void* member, std::type_index type,
    const std::function<std::shared_ptr<StateSlotBase>()>& make) {
  if (BuildScope* scope = currentBuildScope()) return scope->stateSlot(member, type, make);
  return make();
}

bool isStateMemberBeingBuilt(const void* member) {
  const BuildScope* scope = currentBuildScope();
  return scope != nullptr && scope->isStateMember(member);
}

}  // namespace detail
}  // namespace ui
