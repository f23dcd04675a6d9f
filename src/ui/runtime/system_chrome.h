#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/render/display_list.h"
#include "ui/runtime/host_services.h"
#include "ui/runtime/layer.h"
#include "ui/view/view.h"

namespace ui {

class TreeWriter;

// What the toolkit draws around one presented layer, in window points, back to front: the dimming
// over everything beneath it, a sheet's backing (whose outline also clips the sheet's content, so
// only its top corners are rounded), the layer's own content, then a sheet's drag indicator.
struct LayerChrome {
  std::optional<FillCommand> dimming;
  std::optional<FillCommand> sheet;
  std::optional<FillCommand> grabber;
};

// Nothing for the content layer; dimming for alerts and the share panel; all three for a sheet
// (the grabber only when it has more than one detent to drag between).
LayerChrome layerChrome(const Layer& layer, Size window, ColorScheme scheme);

// How far below a sheet's top edge its corners reach; from there down the sheet is opaque from
// one side of the window to the other.
double sheetCornerReach();

// The chrome as nodes of the laid-out tree, in drawing order: "dimming" and "sheetBackground"
// before the layer's own nodes, "grabber" after them.
void describeChromeBelow(const LayerChrome& chrome, TreeWriter& writer);
void describeChromeAbove(const LayerChrome& chrome, TreeWriter& writer);

// An alert: title, message and one default button that runs `onButton`.
View alertBox(const AlertContent& alert, ColorScheme scheme, std::function<void()> onButton);

// The share panel for `url`: the address, "Copy link" and "Open in browser" (each hands the address
// to `services`, then runs `close`).
View sharePanel(const std::string& url, ColorScheme scheme, HostServices& services,
                std::function<void()> close);

}  // namespace ui
