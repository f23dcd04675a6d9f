#pragma once

#include <functional>
#include <string>

#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/view/view.h"

namespace ui {

class Painter;
class Runtime;

// The toolkit's own chrome (window background, sheet backing and grabber, alert box, share
// panel), coloured by the window's colour scheme.
Color systemBackground(ColorScheme scheme);
Color dimmingColor(bool forSheet);
void paintSheetBackground(Painter& painter, const Rect& sheet, ColorScheme scheme);
void paintSheetGrabber(Painter& painter, const Rect& sheet, ColorScheme scheme);

// An alert: title, message and one default button that runs `onButton`.
View alertBox(const AlertContent& alert, ColorScheme scheme, std::function<void()> onButton);

// The share panel for `url`: the address, "Copy link" and "Open in browser".
View sharePanel(const std::string& url, ColorScheme scheme, Runtime& runtime);

}  // namespace ui
