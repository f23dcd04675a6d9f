#pragma once

#include <string>

#include "ui/ui.h"

namespace orvix {

// One step of the loyalty loop: a `good` check mark beside a title over its copy. Both texts are
// shown exactly as given. No actions.
struct RewardStep {
  std::string title;
  std::string copy;

  ui::View body() const;
};

}  // namespace orvix
