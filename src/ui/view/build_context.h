#pragma once

#include <vector>

#include "ui/layout/environment.h"
#include "ui/layout/identity.h"
#include "ui/view/build_scope.h"
#include "ui/view/view.h"

namespace ui {

// What a sheet's content says about how it wants to be presented (set by modifiers inside it).
struct PresentationPreferences {
  std::vector<SheetDetent> detents = {SheetDetent::large};
  bool interactiveDismissDisabled = false;
};

// Passed down while a view tree is turned into elements.
struct BuildContext {
  BuildScope& scope;
  Identity id;
  EnvironmentPtr environment;
  PresentationPreferences* presentation = nullptr;  // while building a sheet's content

  BuildContext withId(Identity newId) const { return {scope, newId, environment, presentation}; }
  BuildContext withEnvironment(EnvironmentPtr newEnvironment) const {
    return {scope, id, std::move(newEnvironment), presentation};
  }
};

}  // namespace ui
