#pragma once

#include <atk/atk.h>

#include <cstdint>

#include "ui/accessibility/accessible_model.h"

namespace ui {

class AtkAccessibles;

// The key of the application's own object, above the window.
inline constexpr std::uint64_t accessibleApplicationKey = 0;

// The accessibles every ATK object answers from: one set per process (ATK has one root), or
// none, when every object reads as gone.
void setCurrentAccessibles(AtkAccessibles* accessibles);

// A new ATK object for the accessible `key`, of a type that offers the interfaces `role` needs:
// actions for controls, text for entries, an image's description, window events for the window
// and its dialogs.
AtkObject* newAccessibleObject(std::uint64_t key, AccessibleRole role);

// Points ATK's root and toolkit name at these objects. Once per process, before the bridge.
void installAtkRoot();

}  // namespace ui
