#pragma once

#include "app/content_view.h"
#include "ui/ui.h"

namespace orvix {

// The screen of the root's selected destination, built with the arguments that screen takes:
// plain values and bindings to exactly the root fields it may change. The palette and the
// services reach it through the environment that the root sets.
ui::View screenForDestination(const ContentView& root);

}  // namespace orvix
