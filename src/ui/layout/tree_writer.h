#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/color.h"
#include "ui/core/font.h"
#include "ui/core/geometry.h"
#include "ui/render/paint.h"

namespace ui {

// One drawn or interactive element of the laid-out tree, for tests and tools.
struct TreeNode {
  std::string kind;  // text, icon, shape, field, button, picker, segment, link, shareLink, group
  Rect frame;        // window points, as drawn
  std::optional<std::string> text;
  std::optional<std::string> icon;
  std::optional<Font> font;
  std::optional<Color> color;
  std::optional<Paint> fill;
  std::optional<Paint> stroke;
  std::optional<double> lineWidth;
  std::optional<ShapeOutline> shape;
  std::optional<std::string> placeholder;
  std::optional<std::string> keyboard;
  std::optional<std::string> accessibilityLabel;
  std::optional<bool> selected;
  std::optional<std::string> url;
  std::optional<int> lineLimit;
  bool truncated = false;
  bool privacySensitive = false;
  bool focused = false;
  // Where the node sits: the index, in its layer's list, of the node whose subtree holds it (a
  // button's label, a scroll view's content), or -1 at the top of its layer.
  int parent = -1;
  // The element's identity: the same element keeps it from one frame to the next.
  std::uint64_t identity = 0;
  // What assistive technology reads the node as, where its kind does not say (see
  // ui/layout/accessibility_traits.h), and a toggle's state.
  std::optional<std::string> role;
  std::optional<bool> checked;
};

// Collects TreeNodes in drawing order.
class TreeWriter {
 public:
  void add(TreeNode node) {
    node.parent = open_.empty() ? -1 : open_.back();
    nodes_.push_back(std::move(node));
  }
  // The nodes added until the matching leave() lie inside the last node added.
  void enter() { open_.push_back(static_cast<int>(nodes_.size()) - 1); }
  void leave() { open_.pop_back(); }
  const std::vector<TreeNode>& nodes() const { return nodes_; }
  std::vector<TreeNode> take() { return std::move(nodes_); }

 private:
  std::vector<TreeNode> nodes_;
  std::vector<int> open_;
};

}  // namespace ui
