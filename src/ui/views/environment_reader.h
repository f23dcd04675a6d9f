#pragma once

#include <functional>

#include "ui/layout/environment.h"
#include "ui/view/view.h"

namespace ui {

// Builds a view from the environment where it is placed: how a view inside a sheet reaches the
// sheet's dismiss action, or reads the colour scheme.
View EnvironmentReader(std::function<View(const Environment&)> content);

}  // namespace ui
