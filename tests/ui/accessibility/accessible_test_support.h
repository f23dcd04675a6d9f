#pragma once

#include <vector>

#include "ui/accessibility/accessible_model.h"
#include "ui/testing/test_driver.h"

namespace ui {

// What a reader would be shown of the driver's window now.
inline AccessibleModel readerModel(TestDriver& driver) {
  return accessibleModel(driver.tree(), driver.runtime().windowSize(), "Window");
}

}  // namespace ui
