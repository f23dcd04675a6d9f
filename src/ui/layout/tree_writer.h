#pragma once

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
};

// Collects TreeNodes in drawing order.
class TreeWriter {
 public:
  void add(TreeNode node) { nodes_.push_back(std::move(node)); }
  const std::vector<TreeNode>& nodes() const { return nodes_; }
  std::vector<TreeNode> take() { return std::move(nodes_); }

 private:
  std::vector<TreeNode> nodes_;
};

}  // namespace ui
