#pragma once

#include <vector>

#include "ui/runtime/host_services.h"
#include "ui/runtime/runtime.h"
#include "ui/ui.h"

namespace ui::testing {

// A fixed-size coloured box: the unit of most layout cases.
inline View box(double width, double height) {
  return Fill(Color::rgb(0.2, 0.4, 0.6)).frame(FrameSize{width, height});
}

// Lays `view` out in a window of `size` with its top-left corner pinned, and returns the tree
// nodes of the given kind in drawing order.
inline std::vector<TreeNode> laidOut(View view, Size size, const char* kind = "shape") {
  RecordingServices services;
  Runtime runtime(
      view.frame(FrameLimits{
          .maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()}),
      services);
  runtime.setWindowSize(size);
  runtime.update();
  std::vector<TreeNode> nodes;
  for (const TreeLayer& layer : runtime.tree()) {
    for (const TreeNode& node : layer.nodes) {
      if (node.kind == kind) nodes.push_back(node);
    }
  }
  return nodes;
}

inline std::vector<Rect> frames(const std::vector<TreeNode>& nodes) {
  std::vector<Rect> result;
  for (const TreeNode& node : nodes) result.push_back(node.frame);
  return result;
}

}  // namespace ui::testing
