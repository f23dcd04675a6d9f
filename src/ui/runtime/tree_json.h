#pragma once

#include <string>
#include <vector>

#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/runtime/layer.h"

namespace ui {

// The laid-out tree as JSON: {"size":[w,h], "scale":s, "colorScheme":"dark"|"light",
// "layers":[{"kind":..., "nodes":[...]}, ...]}, colours as "#rrggbbaa".
std::string treeJson(const std::vector<TreeLayer>& layers, Size size, double scale,
                     ColorScheme scheme);

// The same tree as indented text, one node a line: readable in a diff, good for golden files.
std::string treeText(const std::vector<TreeLayer>& layers);

const char* layerKindName(Layer::Kind kind);

}  // namespace ui
