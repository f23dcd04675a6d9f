#pragma once

#include <string>

#include "ui/controls/text_editing.h"
#include "ui/layout/element.h"
#include "ui/layout/element_host.h"
#include "ui/text/text_line.h"
#include "ui/view/binding.h"

namespace ui {

// Editing state that outlives rebuilds, kept under the field's identity.
struct TextFieldState {
  TextSelection selection;
  bool selectionInitialised = false;
  std::string composition;  // uncommitted input method text, shown at the caret
  double scroll = 0;        // how far long text is shifted left to keep the caret visible
  // The value laid out, and while composing the value with the composition in it. Kept across
  // rebuilds so that a tap or a caret move shapes nothing, and an edit reshapes only the part of
  // the line it touched.
  TextLine line;
  TextLine composedLine;
};

// The element of TextField: edits `text` while focused. `state` outlives the element (it is kept
// under the field's identity); `host` gives focus, the clipboard and redraws. Whoever builds it
// registers it as interactive.
ElementPtr makeTextFieldElement(Identity id, EnvironmentPtr environment, ElementHost& host,
                                TextFieldState& state, std::string prompt,
                                Binding<std::string> text);

}  // namespace ui
