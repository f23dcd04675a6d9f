#pragma once

#include "ui/ui.h"

namespace orvix {

// The brand mark: two overlapping gradient bars, the second drawn 6 points lower. It lays out
// 30 x 42 (the lowered bar spills 6 points below that box), reads as "ORVIX" to assistive
// technology, and takes no palette: the system cyan, blue and purple look the same in both
// appearances.
struct OrvixLogo {
  ui::View body() const;
};

}  // namespace orvix
