#pragma once

#include <string>
#include <vector>

#include "ui/ui.h"

namespace orvix {

// A row of quick-pick chips sharing the width equally. Tapping a chip writes its own text into
// `selected`; the chip whose text equals `selected` exactly (no numeric or whitespace
// normalisation: "1000.0" and " 1000" do not match "1000") is drawn white on `accent`, the others
// `text` on `badge`. Forms pass the same binding to their amount `Field`, so a typed amount equal
// to a chip highlights it. The entries must be distinct. An empty list draws nothing and takes no
// room.
struct Presets {
  std::vector<std::string> values;
  ui::Binding<std::string> selected;

  ui::View body() const;
};

}  // namespace orvix
